// SPDX-License-Identifier: MIT
// Preloaded into kvur-cli (LD_PRELOAD) by the tests: pthread_create fails
// with EAGAIN, as at a thread limit, once KVUR_THREADS_THAT_START threads
// have started.
#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace {

using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

std::atomic<long> started{0};

}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*run)(void*),
                              void* argument) {
    const char* allowed = std::getenv("KVUR_THREADS_THAT_START");
    if (allowed != nullptr && started.fetch_add(1) >= std::atol(allowed)) {
        return EAGAIN;
    }
    static const auto create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    return create(thread, attributes, run, argument);
}
