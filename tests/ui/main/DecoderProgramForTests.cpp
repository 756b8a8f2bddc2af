// The window's tests decode thumbnails through the helper as built.

#include "scanners/media/client/DecoderHelperPool.hpp"

namespace {

[[maybe_unused]] const bool kDecoderChosen = [] {
    zentrel::scanners::DecoderHelperPool::useProgramForShared(ZENTREL_TEST_DECODER);
    return true;
}();

}  // namespace
