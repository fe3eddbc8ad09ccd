/*
 * Converts text to Windows-1252 and collects file contents in memory: Write and WriteLine append
 * converted bytes to a buffer, and commit writes the whole buffer to the path in one call.
 */
#include "textout.h"

#include "atomicwrite.h"

#include <QStringEncoder>

namespace toolkit {

QByteArray toWindows1252(const QString& text)
{
    QByteArray out;
    // Each UTF-16 unit or surrogate pair yields exactly one byte, so this is the maximum size.
    out.reserve(text.size());
    // Encode code point by code point so that an unrepresentable one becomes "?".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80) {
            out.append(static_cast<char>(c.unicode()));
            continue;
        }
        qsizetype len = 1;
        // A surrogate pair is encoded together, so it yields a single "?", not two.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            len = 2;
        QStringEncoder one("windows-1252");
        const QByteArray bytes = one.encode(QStringView(text).mid(i, len));
        if (one.hasError() || bytes.size() != 1)
            out.append('?');
        else
            out.append(bytes);
        // Skips the low surrogate already consumed.
        i += len - 1;
    }
    return out;
}

std::unique_ptr<TextOutputStream> TextOutputStream::CreateTextFile(const QString& path)
{
    return std::unique_ptr<TextOutputStream>(new TextOutputStream(path));
}

void TextOutputStream::Write(const QString& text) { bytes_ += toWindows1252(text); }

void TextOutputStream::WriteLine(const QString& text) { bytes_ += toWindows1252(text + Delimiter); }

void TextOutputStream::commit() { writeFileAtomically(path_, bytes_); }

} // namespace toolkit
