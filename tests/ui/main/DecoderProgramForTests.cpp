// The window's tests decode thumbnails through the helper as built.

#include "scanners/media/DecoderHelpers.hpp"

namespace {

[[maybe_unused]] const bool kDecoderChosen = [] {
    zentrel::scanners::DecoderHelpers::useProgramForShared(ZENTREL_TEST_DECODER);
    return true;
}();

}  // namespace
