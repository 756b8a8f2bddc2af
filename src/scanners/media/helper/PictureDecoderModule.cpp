// WebP and TIFF pictures are decoded by a module that carries their
// libraries, HEIF pictures by another that carries libheif with its HEVC and
// AV1 codecs; the decoder helper loads them before it confines itself, the
// helpers of small pictures only the first.

#include "scanners/media/helper/DecoderModules.hpp"
#include "scanners/media/helper/PictureReader.hpp"
#include "scanners/pictures/module/HeifPictureDecoder.hpp"
#include "scanners/pictures/module/TiffPictureDecoder.hpp"
#include "scanners/pictures/module/WebpPictureDecoder.hpp"

#include <dlfcn.h>

#include <atomic>

namespace zentrel::scanners {

namespace {

using Entry = bool (*)(PictureFile* file, int side, PictureGate* gate, DecodedPicture* picture);

struct PictureModule {
    Entry webp = nullptr;
    Entry tiff = nullptr;
};

struct HeifModule {
    Entry grey = nullptr;
    bool (*colour)(PictureFile* file, int side, PictureGate* gate, GrayImage* rgb) = nullptr;
};

template <class Function>
Function entryOf(void* module, const char* name) {
    return module ? reinterpret_cast<Function>(::dlsym(module, name)) : nullptr;
}

const PictureModule& pictureModule() {
    static const PictureModule module = [] {
        void* handle = openDecoderModule("libzentrel_pictures.so");
        return PictureModule{entryOf<Entry>(handle, "zentrelDecodeWebpPicture"),
                             entryOf<Entry>(handle, "zentrelDecodeTiffPicture")};
    }();
    return module;
}

// Cleared in the helpers of small pictures, which confine themselves without the HEIF module: past that
// no module can be loaded, and a HEIF picture is not one of theirs.
std::atomic<bool> heifWanted{true};

const HeifModule& heifModule() {
    static const HeifModule module = [] {
        if (!heifWanted.load()) return HeifModule{};
        void* handle = openDecoderModule("libzentrel_heif.so");
        if (const auto warmUp = entryOf<void (*)()>(handle, "zentrelWarmUpHeif")) warmUp();
        return HeifModule{entryOf<Entry>(handle, "zentrelDecodeHeifPicture"),
                          entryOf<decltype(HeifModule::colour)>(handle, "zentrelDecodeHeifInColour")};
    }();
    return module;
}

std::optional<DecodedPicture> decodeThrough(Entry entry, PictureFile& file, int side, PictureGate& gate) {
    DecodedPicture picture;
    if (entry == nullptr || !entry(&file, side, &gate, &picture)) return std::nullopt;
    return picture;
}

}  // namespace

void loadPictureDecoders(bool withHeif) {
    (void)pictureModule();
    heifWanted.store(withHeif);
    (void)heifModule();
}

std::optional<DecodedPicture> decodeHeifThumbnail(PictureFile& file, int side, PictureGate& gate) {
    return decodeThrough(heifModule().grey, file, side, gate);
}

std::optional<DecodedPicture> decodeWebpThumbnail(PictureFile& file, int side, PictureGate& gate) {
    return decodeThrough(pictureModule().webp, file, side, gate);
}

std::optional<DecodedPicture> decodeTiffThumbnail(PictureFile& file, int side, PictureGate& gate) {
    return decodeThrough(pictureModule().tiff, file, side, gate);
}

std::optional<GrayImage> decodeHeifInColour(PictureFile& file, int side, PictureGate& gate) {
    GrayImage rgb;
    const auto decode = heifModule().colour;
    if (decode == nullptr || !decode(&file, side, &gate, &rgb)) return std::nullopt;
    return rgb;
}

}  // namespace zentrel::scanners
