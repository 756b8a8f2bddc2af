// HEIF, WebP and TIFF pictures are decoded by a module of their own that
// carries their libraries (libheif with its HEVC and AV1 codecs, libwebp,
// libtiff), loaded by the decoder helper before it confines itself.

#include "scanners/media/DecoderModules.hpp"
#include "scanners/media/PictureReader.hpp"
#include "scanners/pictures/module/HeifPictureDecoder.hpp"
#include "scanners/pictures/module/TiffPictureDecoder.hpp"
#include "scanners/pictures/module/WebpPictureDecoder.hpp"

#include <dlfcn.h>

namespace zentrel::scanners {

namespace {

using Entry = bool (*)(PictureFile* file, int side, PictureGate* gate, DecodedPicture* picture);

// Holds the module's entry points; each stays null when the module could not be opened or does not
// export that symbol, and every caller below treats null as "not decoded".
struct PictureModule {
    void (*warmUp)() = nullptr;
    Entry heif = nullptr;
    Entry webp = nullptr;
    Entry tiff = nullptr;
    bool (*heifInColour)(PictureFile* file, int side, PictureGate* gate, GrayImage* rgb) = nullptr;
};

// Opens the module and looks up its symbols only on the first call; a function-local static is
// initialised once even under concurrent first callers, so the libraries are never loaded twice.
// When openDecoderModule returns null, every entry stays null.
const PictureModule& pictureModule() {
    static const PictureModule module = [] {
        void* handle = openDecoderModule("libzentrel_pictures.so");
        if (!handle) return PictureModule{};
        const auto entry = [&](const char* name) { return reinterpret_cast<Entry>(::dlsym(handle, name)); };
        auto* warmUp = reinterpret_cast<void (*)()>(::dlsym(handle, "zentrelWarmUpPictureLibraries"));
        // The warm-up runs as part of the load, so calling loadPictureDecoders before any decode
        // moves the libraries' own setup ahead of the first picture.
        if (warmUp) warmUp();
        return PictureModule{warmUp, entry("zentrelDecodeHeifPicture"), entry("zentrelDecodeWebpPicture"),
                             entry("zentrelDecodeTiffPicture"),
                             reinterpret_cast<decltype(PictureModule::heifInColour)>(::dlsym(handle, "zentrelDecodeHeifInColour"))};
    }();
    return module;
}

// Returns nullopt both when the entry is missing and when the entry reports failure, so a caller
// cannot tell the two apart.
std::optional<DecodedPicture> decodeThrough(Entry entry, PictureFile& file, int side, PictureGate& gate) {
    DecodedPicture picture;
    if (entry == nullptr || !entry(&file, side, &gate, &picture)) return std::nullopt;
    return picture;
}

}  // namespace

// Forces the one-time load without decoding anything; the returned table is discarded.
void loadPictureDecoders() { (void)pictureModule(); }

std::optional<DecodedPicture> decodeHeifThumbnail(PictureFile& file, int side, PictureGate& gate) {
    return decodeThrough(pictureModule().heif, file, side, gate);
}

std::optional<DecodedPicture> decodeWebpThumbnail(PictureFile& file, int side, PictureGate& gate) {
    return decodeThrough(pictureModule().webp, file, side, gate);
}

std::optional<DecodedPicture> decodeTiffThumbnail(PictureFile& file, int side, PictureGate& gate) {
    return decodeThrough(pictureModule().tiff, file, side, gate);
}

// Follows the same pattern as decodeThrough, but fills a GrayImage with the colour pixels through
// its own entry point.
std::optional<GrayImage> decodeHeifInColour(PictureFile& file, int side, PictureGate& gate) {
    GrayImage rgb;
    const auto decode = pictureModule().heifInColour;
    if (decode == nullptr || !decode(&file, side, &gate, &rgb)) return std::nullopt;
    return rgb;
}

}  // namespace zentrel::scanners
