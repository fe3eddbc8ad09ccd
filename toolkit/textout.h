#pragma once
// Text files out, in Windows-1252.
#include <QByteArray>
#include <QString>
#include <memory>

namespace toolkit {

// A text file in Windows-1252 with a chosen line end. The text is gathered in
// memory and written whole by commit(); until then nothing on disk changes.
class TextOutputStream {
public:
    static std::unique_ptr<TextOutputStream> CreateTextFile(const QString& path);

    QString Delimiter = QStringLiteral("\n");

    // The text alone, converted to Windows-1252 ("?" for what it cannot hold).
    void Write(const QString& text);
    // The text, then Delimiter.
    void WriteLine(const QString& text);
    // Writes the file through writeFileAtomically (atomicwrite.h); throws IOException
    // naming the file.
    void commit();

    const QString& path() const { return path_; }

private:
    explicit TextOutputStream(const QString& path) : path_(path) {}

    QString path_;
    QByteArray bytes_;
};

// The line end of Windows text files: CR LF.
inline const QString windowsLineEnd = QStringLiteral("\r\n");

// Windows-1252 bytes of a text; a character it cannot represent becomes "?".
QByteArray toWindows1252(const QString& text);

} // namespace toolkit
