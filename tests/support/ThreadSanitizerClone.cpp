// Under ThreadSanitizer (clang 14's runtime), a process started by QProcess
// brings the test down: Qt starts the child with clone(CLONE_VM |
// CLONE_VFORK), and the sanitizer's clone interceptor then runs its fork
// bookkeeping for parent and child on the one shared address space (its
// check "!thr->slot" fails). Linked into the test programs of a
// ThreadSanitizer build only, this clone drops the two flags, so that the
// child gets an address space of its own as after fork(), which Qt's process
// start also supports (it reports a failed exec through a pipe), and passes
// on to the sanitizer's interceptor, which handles a fork-like clone.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#include <cstdarg>
#include <sched.h>
#include <sys/types.h>

extern "C" int __interceptor_clone(int (*Fn)(void*), void* Stack, int Flags, void* Arg, int* ParentTid, void* Tls,
                                   pid_t* ChildTid);

extern "C" int clone(int (*Fn)(void*), void* Stack, int Flags, void* Arg, ...)
{
    va_list rest;
    va_start(rest, Arg);
    int* parentTid = va_arg(rest, int*);
    void* tls = va_arg(rest, void*);
    pid_t* childTid = va_arg(rest, pid_t*);
    va_end(rest);
    return __interceptor_clone(Fn, Stack, Flags & ~(CLONE_VM | CLONE_VFORK), Arg, parentTid, tls, childTid);
}
#endif
#endif
