#include "scanners/media/helper/DecoderConfinement.hpp"

#include "scanners/media/messages/DecoderLimits.hpp"

#include <fcntl.h>
#include <sched.h>
#include <seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <memory>

namespace zentrel::scanners {

namespace {

// A sanitizer's shadow memory counts as data and address space: limits on them would refuse every
// later mapping of a sanitized test build.
constexpr bool kMemoryLimited = kDecoderMemoryLimited;

// The hard limit the session set, which a process may lower but never raise.
rlim_t hardLimit(int resource) {
    rlimit limit{};
    return ::getrlimit(resource, &limit) == 0 ? limit.rlim_max : 0;
}

// Sets the wanted limits within the session's: each the lower of the two.
bool setLimit(int resource, rlim_t soft, rlim_t hard) {
    const rlim_t session = hardLimit(resource);
    const rlimit limit{std::min(soft, session), std::min(hard, session)};
    return ::setrlimit(resource, &limit) == 0;
}

struct FilterFreer {
    void operator()(scmp_filter_ctx filter) const { seccomp_release(filter); }
};

// What decoding, reading the handed descriptor and answering over the socket take.
constexpr std::array kAllowedCalls = {
    SCMP_SYS(read), SCMP_SYS(readv), SCMP_SYS(pread64), SCMP_SYS(write), SCMP_SYS(writev), SCMP_SYS(lseek),
    SCMP_SYS(close), SCMP_SYS(dup), SCMP_SYS(fstat), SCMP_SYS(poll), SCMP_SYS(ppoll),
    SCMP_SYS(recvmsg), SCMP_SYS(sendmsg), SCMP_SYS(recvfrom), SCMP_SYS(sendto),
    SCMP_SYS(brk), SCMP_SYS(mmap), SCMP_SYS(munmap), SCMP_SYS(mremap), SCMP_SYS(mprotect), SCMP_SYS(madvise),
    SCMP_SYS(futex), SCMP_SYS(set_robust_list), SCMP_SYS(rseq), SCMP_SYS(sched_yield), SCMP_SYS(sched_getaffinity),
    SCMP_SYS(clock_gettime), SCMP_SYS(clock_getres), SCMP_SYS(gettimeofday), SCMP_SYS(getrusage), SCMP_SYS(sysinfo),
    SCMP_SYS(getrlimit), SCMP_SYS(getrandom), SCMP_SYS(getpid), SCMP_SYS(gettid), SCMP_SYS(sigaltstack), SCMP_SYS(rt_sigaction), SCMP_SYS(rt_sigprocmask), SCMP_SYS(rt_sigreturn), SCMP_SYS(exit), SCMP_SYS(exit_group),
#ifdef __SANITIZE_ADDRESS__
    // AddressSanitizer checks whether memory can be read by writing it into a pipe.
    SCMP_SYS(pipe2),
#endif
#ifdef ZENTREL_SHADOW_MEMORY
    // A sanitizer's own thread, started beside the helper's first thread, sleeps between its rounds.
    SCMP_SYS(nanosleep), SCMP_SYS(clock_nanosleep),
#endif
};

using Filter = std::unique_ptr<void, FilterFreer>;

// Conditions on a call's first argument, built as the library's macros would in C.
scmp_arg_cmp firstArgumentIs(scmp_datum_t value) { return {.arg = 0, .op = SCMP_CMP_EQ, .datum_a = value, .datum_b = 0}; }
scmp_arg_cmp firstArgumentHasAll(scmp_datum_t bits) {
    return {.arg = 0, .op = SCMP_CMP_MASKED_EQ, .datum_a = bits, .datum_b = bits};
}
scmp_arg_cmp secondArgumentIs(scmp_datum_t value) { return {.arg = 1, .op = SCMP_CMP_EQ, .datum_a = value, .datum_b = 0}; }
scmp_arg_cmp thirdArgumentIs(scmp_datum_t value) { return {.arg = 2, .op = SCMP_CMP_EQ, .datum_a = value, .datum_b = 0}; }
scmp_arg_cmp thirdArgumentHasNone(scmp_datum_t bits) {
    return {.arg = 2, .op = SCMP_CMP_MASKED_EQ, .datum_a = bits, .datum_b = 0};
}
scmp_arg_cmp fourthArgumentHasAll(scmp_datum_t bits) {
    return {.arg = 3, .op = SCMP_CMP_MASKED_EQ, .datum_a = bits, .datum_b = bits};
}

#ifdef __x86_64__
// The C library reads a descriptor's status as newfstatat(fd, "", AT_EMPTY_PATH), which the filter cannot
// tell from a lookup of a path: it traps here, and only an empty path is answered, by fstat; a path ends the
// process as the filter would.
void statThroughDescriptor(int, siginfo_t* info, void* context) {
    auto& registers = static_cast<ucontext_t*>(context)->uc_mcontext.gregs;
    const auto* path = reinterpret_cast<const char*>(registers[REG_RSI]);
    if (info->si_syscall != SYS_newfstatat || path == nullptr || *path != '\0') __builtin_trap();
    const int saved = errno;
    const long result = ::syscall(SYS_fstat, registers[REG_RDI], registers[REG_RDX]);
    registers[REG_RAX] = result < 0 ? -errno : result;
    errno = saved;
}

bool answerStatusOfDescriptorsOnly(scmp_filter_ctx filter) {
    struct sigaction action {};
    action.sa_sigaction = statThroughDescriptor;
    action.sa_flags = SA_SIGINFO;
    return ::sigaction(SIGSYS, &action, nullptr) == 0 &&
           seccomp_rule_add(filter, SCMP_ACT_TRAP, SCMP_SYS(newfstatat), 1, fourthArgumentHasAll(AT_EMPTY_PATH)) == 0;
}
#else
// Elsewhere only the form the C library uses for a descriptor's status passes.
bool answerStatusOfDescriptorsOnly(scmp_filter_ctx filter) {
    return seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(newfstatat), 1, fourthArgumentHasAll(AT_EMPTY_PATH)) == 0;
}
#endif

// The descriptor commands the decoders use; one that would name a process to signal (F_SETOWN, F_SETSIG,
// O_ASYNC), lease or watch a file kills the helper.
bool allowDescriptorCommands(scmp_filter_ctx filter) {
    for (const int command : {F_GETFD, F_SETFD, F_GETFL, F_DUPFD_CLOEXEC})
        if (seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(fcntl), 1, secondArgumentIs(command)) != 0) return false;
    return seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(fcntl), 2, secondArgumentIs(F_SETFL),
                            thirdArgumentHasNone(O_ASYNC)) == 0;
}

// Limits only of this process (pid 0), read at will but set only for processor time, which each request
// renews: its memory limit is the scan's to set.
bool allowReadingOwnLimits(scmp_filter_ctx filter) {
    return seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(prlimit64), 2, firstArgumentIs(0), thirdArgumentIs(0)) == 0 &&
           seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(prlimit64), 2, firstArgumentIs(0),
                            secondArgumentIs(RLIMIT_CPU)) == 0;
}

// Kills the process on any call but those a helper needs; none when it cannot be built.
Filter decoderFilter() {
    Filter filter(seccomp_init(SCMP_ACT_KILL_PROCESS));
    if (!filter) return nullptr;
    for (const int call : kAllowedCalls)
        if (seccomp_rule_add(filter.get(), SCMP_ACT_ALLOW, call, 0) != 0) return nullptr;
    // statx answers nothing, and the C library falls back to fstat.
    if (!allowDescriptorCommands(filter.get()) || !allowReadingOwnLimits(filter.get()) ||
        seccomp_rule_add(filter.get(), SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(statx), 0) != 0 ||
        !answerStatusOfDescriptorsOnly(filter.get()))
        return nullptr;
    // Threads, never processes: a clone must share the memory and be a thread of this process. clone3's
    // arguments lie in memory a filter cannot read, so it is refused and the C library falls back to clone.
    if (seccomp_rule_add(filter.get(), SCMP_ACT_ALLOW, SCMP_SYS(clone), 1,
                         firstArgumentHasAll(CLONE_THREAD | CLONE_VM)) != 0 ||
        seccomp_rule_add(filter.get(), SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0) != 0)
        return nullptr;
    return filter;
}

}  // namespace

bool sessionLeavesEnough() {
    return (!kMemoryLimited || (hardLimit(RLIMIT_DATA) >= kDecoderLeastDataBytes &&
                                hardLimit(RLIMIT_AS) >= kDecoderLeastMemoryBytes)) &&
           hardLimit(RLIMIT_CPU) >= kDecoderLeastLifetimeSeconds && hardLimit(RLIMIT_NOFILE) >= kDecoderLeastFiles;
}

bool limitDecoderResources() {
    return (!kMemoryLimited || (setLimit(RLIMIT_DATA, kDecoderDataBytes, kDecoderDataBytes) &&
                                setLimit(RLIMIT_AS, kDecoderAddressSpaceBytes, kDecoderAddressSpaceBytes))) &&
           setLimit(RLIMIT_FSIZE, 0, 0) && setLimit(RLIMIT_CORE, 0, 0) &&
           setLimit(RLIMIT_CPU, kDecoderSecondsPerRequest, kDecoderLifetimeSeconds) &&
           setLimit(RLIMIT_NOFILE, kDecoderFiles, kDecoderFiles);
}

bool allowProcessorTimeForRequest() {
    rusage usage{};
    if (::getrusage(RUSAGE_SELF, &usage) != 0) return false;
    const auto used = static_cast<rlim_t>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec);
    const rlim_t lifetime = hardLimit(RLIMIT_CPU);
    const rlim_t soft = used + kDecoderSecondsPerRequest;
    return soft < lifetime && setLimit(RLIMIT_CPU, soft, lifetime);
}

bool confineDecoderSystemCalls() {
    const auto filter = decoderFilter();
    // Signals only to threads of this process.
    return filter &&
           seccomp_rule_add(filter.get(), SCMP_ACT_ALLOW, SCMP_SYS(tgkill), 1,
                            firstArgumentIs(static_cast<scmp_datum_t>(::getpid()))) == 0 &&
           seccomp_load(filter.get()) == 0;
}

bool confineLauncherSystemCalls() {
    const auto filter = decoderFilter();
    // A helper is a copy of the launcher whose parent is the scan; it takes the socket's place, then loads
    // the helpers' filter on top of this one.
    // Its signals go to any thread, since each helper, a copy of it, must still reach its own; the helpers'
    // filter narrows that to the helper itself.
    return filter &&
           seccomp_rule_add(filter.get(), SCMP_ACT_ALLOW, SCMP_SYS(clone), 1,
                            firstArgumentIs(CLONE_PARENT | SIGCHLD)) == 0 &&
           seccomp_rule_add(filter.get(), SCMP_ACT_ALLOW, SCMP_SYS(tgkill), 0) == 0 &&
           seccomp_rule_add(filter.get(), SCMP_ACT_ALLOW, SCMP_SYS(dup3), 0) == 0 &&
           seccomp_rule_add(filter.get(), SCMP_ACT_ALLOW, SCMP_SYS(seccomp), 0) == 0 &&
           seccomp_rule_add(filter.get(), SCMP_ACT_ALLOW, SCMP_SYS(prctl), 1,
                            firstArgumentIs(PR_SET_NO_NEW_PRIVS)) == 0 &&
           seccomp_load(filter.get()) == 0;
}

}  // namespace zentrel::scanners
