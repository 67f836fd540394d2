// Draws the program's icon for the desktop's icon theme:
//   zq_drawicon <theme folder> <size>...
// writes <theme folder>/<size>x<size>/apps/zovev-quelva.png for each size,
// from the theme's element of the window's own icon.

#include "common/filewrite.h"
#include "widgets/theme.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

// Sizes are handled in the order given, and the first failure ends the run, so icons written
// before it stay on disk. The status is 2 for bad arguments and 1 for an icon that could not be
// made.
int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <theme folder> <size>...\n", argv[0]);
        return 2;
    }
    const QString theme = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        // toInt() gives 0 for text that is not a whole number, so the one test below turns away
        // "abc", "0" and "-16" alike.
        const int size = QString::fromLatin1(argv[i]).toInt();
        if (size <= 0) {
            std::fprintf(stderr, "not a size: %s\n", argv[i]);
            return 2;
        }
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(theme).arg(size);
        const QString file = folder + QStringLiteral("/zovev-quelva.png");
        const QImage icon = zq::theme::Image(QLatin1String(zq::theme::element::WindowIcon), QSize(size, size));
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        // Each step runs only if the one before it worked. The PNG is encoded in memory first, so
        // a failed drawing never reaches the file.
        const QString failure = !QDir().mkpath(folder)         ? QStringLiteral("no folder")
                                : !icon.save(&png, "PNG")      ? QStringLiteral("not drawn")
                                                               : zq::WriteWholeFile(file, png.data());
        if (!failure.isEmpty()) {
            std::fprintf(stderr, "could not write %s (%s)\n", qPrintable(file), qPrintable(failure));
            return 1;
        }
    }
    return 0;
}
