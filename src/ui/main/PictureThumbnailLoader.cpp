#include "ui/main/PictureThumbnailLoader.hpp"

#include "scanners/media/client/DecoderHelperPool.hpp"
#include "scanners/media/shared/PictureFile.hpp"

#include <QFile>
#include <QImageReader>

#include <algorithm>

namespace zentrel::ui {
namespace {

// The desktop's cached thumbnail (a PNG it wrote) at most `side` pixels on its longer side; null when it
// cannot be decoded.
QImage decodeScaled(const std::string& path, int side) {
    const auto file = scanners::PictureFile::open(path);
    if (!file) return {};
    QFile device;
    if (!device.open(file->get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) return {};
    // Read as PNG only: no image plugin, and none of the decoder libraries plugins bring, is loaded here.
    QImageReader reader(&device, "png");
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(true);
    if (const auto size = reader.size(); size.width() > side || size.height() > side)
        reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio));
    auto image = reader.read();
    if (image.width() > side || image.height() > side)
        image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

// The picture decoded by the scan's decoder helper, in colour: `side` pixels on its longer side, in the
// picture's proportions.
QImage readThroughDecoderHelper(const std::string& path, int side) {
    const auto picture = scanners::DecoderHelperPool::shared().decode(path, scanners::DecodeWant::pictureThumbnail,
                                                                   std::clamp(side, 1, scanners::kMostDecodeSide));
    if (picture.reason != scanners::SkipReason::none) return {};
    // A copy of its own: scaling to the size it has already would share the reply's pixels.
    const auto reduced = QImage(picture.pixels.data(), picture.imageWidth, picture.imageHeight,
                                picture.imageWidth * picture.channels,
                                picture.channels == 3 ? QImage::Format_RGB888 : QImage::Format_Grayscale8)
                             .copy();
    const auto size = QSize(picture.width, picture.height).scaled(side, side, Qt::KeepAspectRatio);
    return reduced.scaled(size.expandedTo({1, 1}), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

LoadedThumbnail loadPictureThumbnail(const std::string& picture, const std::string& thumbnailsFolder, int side) {
    auto choice = chooseThumbnailSource(picture, thumbnailsFolder);
    if (choice.source == ThumbnailSource::desktopCache) {
        if (auto image = decodeScaled(choice.file, side); !image.isNull()) return {choice.source, std::move(image)};
        choice = {ThumbnailSource::picture, picture};
    }
    if (choice.source == ThumbnailSource::picture) {
        if (auto image = readThroughDecoderHelper(choice.file, side); !image.isNull()) return {choice.source, std::move(image)};
    }
    return {};
}

}  // namespace zentrel::ui
