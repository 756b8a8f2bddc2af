// The scanner tests decode through the helper as built, and in their own
// process from the modules as built.

#include "scanners/media/client/DecoderHelperPool.hpp"
#include "scanners/media/helper/DecoderModules.hpp"

namespace {

[[maybe_unused]] const bool kDecodersChosen = [] {
    zentrel::scanners::DecoderHelperPool::useProgramForShared(ZENTREL_TEST_DECODER);
    zentrel::scanners::useDecoderModulesFrom(ZENTREL_TEST_MODULES);
    return true;
}();

}  // namespace
