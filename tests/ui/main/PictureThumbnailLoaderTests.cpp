/*
 * Checks where a picture's thumbnail comes from: the desktop thumbnail cache, a decode of the
 * picture itself, or a generic icon. Each case builds a temporary folder holding a readable PNG,
 * an undecodable file or a symbolic link. It may also write a cached thumbnail whose Thumb::URI
 * and Thumb::MTime texts can disagree with the file. It then calls loadPictureThumbnail and
 * compares the source, the colour and the width. A second test converts one PNG into other formats
 * with an external command and checks that each decodes in colour.
 */
#include "ui/main/PictureThumbnailLoader.hpp"

#include "ui/presenters/DesktopThumbnailCache.hpp"

#include "doubles/TempDir.hpp"

#include <QImage>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

namespace zentrel::ui {
namespace {

namespace fs = std::filesystem;

enum class Picture { readable, undecodable, link };
enum class Cached { none, normal, largeOnly };

struct Case {
    const char* name;
    Picture picture;
    Cached cached;
    std::int64_t mtimeShift;  // how far the thumbnail's Thumb::MTime is off
    bool otherUri;            // the thumbnail names another file
    ThumbnailSource expected;
};

// A picture of one colour, saved as PNG; with `texts`, a desktop thumbnail.
void writePicture(const fs::path& path, QSize size, QColor colour, const std::map<QString, QString>& texts = {}) {
    fs::create_directories(path.parent_path());
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // The keys are stored as PNG text entries, where a desktop thumbnail keeps its Thumb::URI and
    // Thumb::MTime.
    for (const auto& [key, value] : texts) image.setText(key, value);
    ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
}

TEST(PictureThumbnailLoaderTest, TheDesktopsThumbnailIsReadOnlyWhileItStillDescribesThePicture) {
    // A cached thumbnail is used only when both its URI and its time match the file. An
    // undecodable picture still takes a matching cached one. A link gets the generic icon even
    // when a matching thumbnail exists.
    const std::vector<Case> cases{
        {"a valid normal thumbnail", Picture::readable, Cached::normal, 0, false, ThumbnailSource::desktopCache},
        {"a valid large one only", Picture::readable, Cached::largeOnly, 0, false, ThumbnailSource::desktopCache},
        {"a stale one", Picture::readable, Cached::normal, -60, false, ThumbnailSource::picture},
        {"one of another file", Picture::readable, Cached::normal, 0, true, ThumbnailSource::picture},
        {"none", Picture::readable, Cached::none, 0, false, ThumbnailSource::picture},
        {"an undecodable picture", Picture::undecodable, Cached::none, 0, false, ThumbnailSource::genericIcon},
        {"an undecodable picture the desktop could read", Picture::undecodable, Cached::normal, 0, false,
         ThumbnailSource::desktopCache},
        {"a link to a picture", Picture::link, Cached::normal, 0, false, ThumbnailSource::genericIcon},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        testing::TempDir dir;
        const auto path = dir / "Pictures/photo.png";
        if (row.picture == Picture::undecodable) {
            dir.write("Pictures/photo.png", "not a picture at all");
        } else {
            writePicture(row.picture == Picture::link ? dir / "Pictures/real.png" : path, {300, 200}, Qt::red);
            if (row.picture == Picture::link) fs::create_symlink(dir / "Pictures/real.png", path);
        }
        struct stat status {};
        // lstat reports on the path itself, so in the link case the time is the link's own, not
        // its target's.
        ASSERT_EQ(::lstat(path.c_str(), &status), 0);
        const auto uri = *fileUri(path.string());
        if (row.cached != Cached::none) {
            // Index 0 is written for a normal thumbnail and index 1 for a large-only one. A reader
            // of the large file finds nothing at index 0.
            const auto files = desktopThumbnailFiles((dir / "thumbnails").string(), uri);
            // With a shift of -60, the time is a minute earlier than the file's, which the loader
            // must treat as stale.
            const auto mtime = std::to_string(status.st_mtim.tv_sec + row.mtimeShift);
            writePicture(files[row.cached == Cached::normal ? 0 : 1], {128, 85}, Qt::green,
                         {{"Thumb::URI", QString::fromStdString(row.otherUri ? uri + "x" : uri)},
                          {"Thumb::MTime", QString::fromStdString(mtime)}});
        }

        const auto loaded = loadPictureThumbnail(path.string(), (dir / "thumbnails").string());
        EXPECT_EQ(loaded.source, row.expected);
        if (row.expected == ThumbnailSource::genericIcon) {
            EXPECT_TRUE(loaded.image.isNull());
            continue;
        }
        ASSERT_FALSE(loaded.image.isNull());
        // The picture itself comes in its own colour, from the decoder helper.
        EXPECT_EQ(loaded.image.pixelColor(10, 10), row.expected == ThumbnailSource::desktopCache ? QColor(Qt::green) : QColor(Qt::red));
        EXPECT_EQ(loaded.image.width(), kPictureThumbnailSide);
        if (row.expected == ThumbnailSource::picture) {
            // A 300 by 200 picture keeps its 3:2 shape, so its height is two thirds of
            // kPictureThumbnailSide. Cached images are checked for width only.
            EXPECT_EQ(loaded.image.height(), kPictureThumbnailSide * 2 / 3);
        }
    }
}

// HEIC, TIFF, WebP and BMP rows had no thumbnail: every format the scan reads has one now.
TEST(PictureThumbnailLoaderTest, EveryFormatTheScanReadsHasAThumbnail) {
    testing::TempDir dir;
    const auto png = dir / "Pictures/photo.png";
    writePicture(png, {300, 200}, Qt::blue);
    for (const char* extension : {"jpg", "gif", "bmp", "tiff", "webp", "heic"}) {
        const auto path = dir / (std::string("Pictures/photo.") + extension);
        // Single quotes stop the shell from splitting the paths, and stderr is thrown away. A
        // non-zero exit status fails that format.
        const auto command = "convert '" + png.string() + "' '" + path.string() + "' 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << extension;
        const auto loaded = loadPictureThumbnail(path.string(), (dir / "thumbnails").string());
        EXPECT_EQ(loaded.source, ThumbnailSource::picture) << extension;
        EXPECT_EQ(loaded.image.size(), QSize(kPictureThumbnailSide, kPictureThumbnailSide * 2 / 3)) << extension;
        const auto colour = loaded.image.pixelColor(10, 10);
        // Some of these formats do not keep the exact colour, so the test only asks that blue
        // clearly outweighs red.
        EXPECT_GT(colour.blue(), colour.red() + 100) << extension << " in colour";
    }
}

}  // namespace
}  // namespace zentrel::ui
