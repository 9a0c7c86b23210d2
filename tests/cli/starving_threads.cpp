// SPDX-License-Identifier: MIT
// Preloaded into kvur-cli (LD_PRELOAD) by the tests: the first
// KVUR_THREADS_WITHOUT_MEMORY threads it starts get no memory at all
// (malloc, calloc and realloc fail with ENOMEM, so new throws bad_alloc),
// as threads find none left under a limit; the main thread's allocations,
// and the others', go to glibc's own. Not for the sanitizer builds, whose
// runtime brings its own allocator.
#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* memory, std::size_t size);
extern "C" void __libc_free(void* memory);

namespace {

using Run = void* (*)(void*);

// Initial-exec: reading it never allocates, inside malloc too.
__attribute__((tls_model("initial-exec"))) thread_local bool starved = false;
std::atomic<long> started{0};

struct Start {
    Run run;
    void* argument;
    bool starved;
};

void* StartStarving(void* start) {
    const Start given = *static_cast<Start*>(start);
    __libc_free(start);
    starved = given.starved;
    return given.run(given.argument);
}

void* Refused() {
    errno = ENOMEM;
    return nullptr;
}

}  // namespace

extern "C" void* malloc(std::size_t size) { return starved ? Refused() : __libc_malloc(size); }
extern "C" void* calloc(std::size_t count, std::size_t size) {
    return starved ? Refused() : __libc_calloc(count, size);
}
extern "C" void* realloc(void* memory, std::size_t size) {
    return starved ? Refused() : __libc_realloc(memory, size);
}

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, Run run, void* argument) {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, Run, void*);
    static const auto create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    auto* start = static_cast<Start*>(__libc_malloc(sizeof(Start)));
    if (start == nullptr) {
        return EAGAIN;
    }
    const char* count = std::getenv("KVUR_THREADS_WITHOUT_MEMORY");
    *start = {run, argument, count != nullptr && started.fetch_add(1) < std::atol(count)};
    const int error = create(thread, attributes, StartStarving, start);
    if (error != 0) {
        __libc_free(start);
    }
    return error;
}
