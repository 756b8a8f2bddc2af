// The entries of the HEIF module: libheif with its HEVC and AV1 codecs, the
// largest libraries the decoder helper loads, and so only in the helper that
// reads HEIF pictures, videos and colour thumbnails.

#include "scanners/pictures/module/HeifPictureDecoder.hpp"

#include <libheif/heif.h>

// The entries, named as the scan looks them up; everything else in the module stays hidden.
#define ZENTREL_MODULE_ENTRY extern "C" __attribute__((visibility("default")))

using zentrel::scanners::DecodedPicture;
using zentrel::scanners::PictureFile;
using zentrel::scanners::PictureGate;

ZENTREL_MODULE_ENTRY bool zentrelDecodeHeifPicture(PictureFile* file, int side, PictureGate* gate, DecodedPicture* picture) {
    auto decoded = zentrel::scanners::decodeHeifThumbnail(*file, side, *gate);
    if (!decoded) return false;
    *picture = std::move(*decoded);
    return true;
}

ZENTREL_MODULE_ENTRY bool zentrelDecodeHeifInColour(PictureFile* file, int side, PictureGate* gate,
                                                    zentrel::scanners::GrayImage* rgb) {
    auto decoded = zentrel::scanners::decodeHeifInColour(*file, side, *gate);
    if (!decoded) return false;
    *rgb = std::move(*decoded);
    return true;
}

// Loads what the library loads on first use (its plugins), before the helper forbids opening files.
ZENTREL_MODULE_ENTRY void zentrelWarmUpHeif() { (void)heif_init(nullptr); }
