#include "scanners/media/helper/DecoderConfinement.hpp"

#include <sched.h>
#include <seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <memory>

namespace zentrel::scanners {

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZENTREL_SHADOW_MEMORY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZENTREL_SHADOW_MEMORY 1
#endif
#endif

#ifdef ZENTREL_SHADOW_MEMORY
// A sanitizer's shadow memory counts as data and address space: limits on them would refuse every
// later mapping of a sanitized test build.
constexpr bool kMemoryLimited = false;
#else
constexpr bool kMemoryLimited = true;
#endif

// All the processor time a helper may ever use: it is started again after that.
constexpr rlim_t kDecoderLifetimeSeconds = 3600;

bool setLimit(int resource, rlim_t soft, rlim_t hard) {
    const rlimit limit{soft, hard};
    return ::setrlimit(resource, &limit) == 0;
}

struct FilterFreer {
    void operator()(scmp_filter_ctx filter) const { seccomp_release(filter); }
};

// What decoding, reading the handed descriptor and answering over the socket take.
constexpr std::array kAllowedCalls = {
    SCMP_SYS(read), SCMP_SYS(readv), SCMP_SYS(pread64), SCMP_SYS(write), SCMP_SYS(writev), SCMP_SYS(lseek),
    SCMP_SYS(close), SCMP_SYS(dup), SCMP_SYS(fstat), SCMP_SYS(newfstatat), SCMP_SYS(statx), SCMP_SYS(fcntl),
    SCMP_SYS(recvmsg), SCMP_SYS(sendmsg), SCMP_SYS(recvfrom), SCMP_SYS(sendto),
    SCMP_SYS(brk), SCMP_SYS(mmap), SCMP_SYS(munmap), SCMP_SYS(mremap), SCMP_SYS(mprotect), SCMP_SYS(madvise),
    SCMP_SYS(futex), SCMP_SYS(set_robust_list), SCMP_SYS(rseq), SCMP_SYS(sched_yield), SCMP_SYS(sched_getaffinity),
    SCMP_SYS(clock_gettime), SCMP_SYS(clock_getres), SCMP_SYS(gettimeofday), SCMP_SYS(getrusage), SCMP_SYS(sysinfo),
    SCMP_SYS(getrlimit), SCMP_SYS(prlimit64), SCMP_SYS(getrandom), SCMP_SYS(getpid), SCMP_SYS(gettid),
    SCMP_SYS(tgkill), SCMP_SYS(sigaltstack), SCMP_SYS(rt_sigaction), SCMP_SYS(rt_sigprocmask), SCMP_SYS(rt_sigreturn), SCMP_SYS(exit), SCMP_SYS(exit_group),
#ifdef __SANITIZE_ADDRESS__
    // AddressSanitizer checks whether memory can be read by writing it into a pipe.
    SCMP_SYS(pipe2),
#endif
};

using Filter = std::unique_ptr<void, FilterFreer>;

// Conditions on a call's first argument, built as the library's macros would in C.
scmp_arg_cmp firstArgumentIs(scmp_datum_t value) { return {.arg = 0, .op = SCMP_CMP_EQ, .datum_a = value, .datum_b = 0}; }
scmp_arg_cmp firstArgumentHasAll(scmp_datum_t bits) {
    return {.arg = 0, .op = SCMP_CMP_MASKED_EQ, .datum_a = bits, .datum_b = bits};
}

// Kills the process on any call but those a helper needs; none when it cannot be built.
Filter decoderFilter() {
    Filter filter(seccomp_init(SCMP_ACT_KILL_PROCESS));
    if (!filter) return nullptr;
    for (const int call : kAllowedCalls)
        if (seccomp_rule_add(filter.get(), SCMP_ACT_ALLOW, call, 0) != 0) return nullptr;
    // Threads, never processes: a clone must share the memory and be a thread of this process. clone3's
    // arguments lie in memory a filter cannot read, so it is refused and the C library falls back to clone.
    if (seccomp_rule_add(filter.get(), SCMP_ACT_ALLOW, SCMP_SYS(clone), 1,
                         firstArgumentHasAll(CLONE_THREAD | CLONE_VM)) != 0 ||
        seccomp_rule_add(filter.get(), SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0) != 0)
        return nullptr;
    return filter;
}

}  // namespace

bool limitDecoderResources() {
    return (!kMemoryLimited || (setLimit(RLIMIT_DATA, kDecoderDataBytes, kDecoderDataBytes) &&
                                setLimit(RLIMIT_AS, kDecoderAddressSpaceBytes, kDecoderAddressSpaceBytes))) &&
           setLimit(RLIMIT_FSIZE, 0, 0) && setLimit(RLIMIT_CORE, 0, 0) &&
           setLimit(RLIMIT_CPU, kDecoderSecondsPerRequest, kDecoderLifetimeSeconds) &&
           setLimit(RLIMIT_NOFILE, 64, 64);
}

bool allowProcessorTimeForRequest() {
    rusage usage{};
    if (::getrusage(RUSAGE_SELF, &usage) != 0) return false;
    const auto used = static_cast<rlim_t>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec);
    const rlim_t soft = used + kDecoderSecondsPerRequest;
    return soft < kDecoderLifetimeSeconds && setLimit(RLIMIT_CPU, soft, kDecoderLifetimeSeconds);
}

bool confineDecoderSystemCalls() {
    const auto filter = decoderFilter();
    return filter && seccomp_load(filter.get()) == 0;
}

bool confineLauncherSystemCalls() {
    const auto filter = decoderFilter();
    // A helper is a copy of the launcher whose parent is the scan; it takes the socket's place, then loads
    // the helpers' filter on top of this one.
    return filter &&
           seccomp_rule_add(filter.get(), SCMP_ACT_ALLOW, SCMP_SYS(clone), 1,
                            firstArgumentIs(CLONE_PARENT | SIGCHLD)) == 0 &&
           seccomp_rule_add(filter.get(), SCMP_ACT_ALLOW, SCMP_SYS(dup3), 0) == 0 &&
           seccomp_rule_add(filter.get(), SCMP_ACT_ALLOW, SCMP_SYS(seccomp), 0) == 0 &&
           seccomp_rule_add(filter.get(), SCMP_ACT_ALLOW, SCMP_SYS(prctl), 1,
                            firstArgumentIs(PR_SET_NO_NEW_PRIVS)) == 0 &&
           seccomp_load(filter.get()) == 0;
}

}  // namespace zentrel::scanners
