// Scales the product logo to the square sizes of a desktop's icon theme and writes
// each as a PNG where the theme looks for an application's icon:
//   qel-make-icons <logo> <icon name> <output folder> <size>...
// writes <output folder>/<size>x<size>/apps/<icon name>.png for each size. The
// build runs it on resources/logos/Qellogo160.jpg; the install copies the folder
// into share/icons/hicolor.
#include "toolkit/atomicwrite.h"
#include "toolkit/errors.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() < 5) {
        err << "usage: qel-make-icons <logo> <icon name> <output folder> <size>...\n";
        return 2;
    }
    const QImage logo(args[1]);
    if (logo.isNull()) {
        err << "cannot read the picture " << args[1] << "\n";
        return 1;
    }
    const QDir out(args[3]);
    for (const QString& sizeText : args.mid(4)) {
        bool ok = false;
        const int size = sizeText.toInt(&ok);
        if (!ok || size < 1) {
            err << "not a size: " << sizeText << "\n";
            return 2;
        }
        const QString folder = out.filePath(QStringLiteral("%1x%1/apps").arg(size));
        if (!QDir().mkpath(folder)) {
            err << "cannot create " << folder << "\n";
            return 1;
        }
        // Smooth scaling averages the pixels each icon pixel covers, so the thin
        // edges of the cube stay visible at the small sizes.
        const QImage icon = logo.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QByteArray png;
        QBuffer buffer(&png);
        if (!buffer.open(QIODevice::WriteOnly) || !icon.save(&buffer, "PNG")) {
            err << "cannot encode the " << size << " pixel icon as PNG\n";
            return 1;
        }
        try {
            toolkit::writeFileAtomically(QDir(folder).filePath(args[2] + QStringLiteral(".png")), png);
        } catch (const toolkit::IOException& e) {
            err << e.what() << "\n";
            return 1;
        }
    }
    return 0;
}
