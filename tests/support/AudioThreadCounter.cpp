/*
 * Counts the heap allocations, frees and lock acquisitions that the current thread makes while a
 * ScopedAudioThread is alive, keeping the tallies in thread-locals. Under a sanitizer, it
 * registers malloc and free hooks and reports that locks are not counted. Otherwise it defines the
 * C allocation functions to count and then forward to glibc's __libc_ entry points. It also
 * defines the pthread lock functions to count and forward to the next definition that dlsym finds.
 * Pause clears the flag and restores its earlier value, so the test's own bookkeeping is left out.
 */
#include "AudioThreadCounter.h"

#include <atomic>
#include <cstddef>
#include <dlfcn.h>
#include <pthread.h>

#if defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  // Clang reports sanitizers through __has_feature, while GCC defines the __SANITIZE_ macros
  // checked below, so both tests are needed.
  #define KELMOR_UNDER_SANITIZER 1
 #endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define KELMOR_UNDER_SANITIZER 1
#endif

namespace
{
// Plain thread-locals in the executable: reading them never allocates, which matters
// because they are read from inside malloc itself.
thread_local bool counting = false;
thread_local int64_t allocations = 0;
thread_local int64_t frees = 0;
thread_local int64_t locks = 0;

inline void noteAllocation() noexcept
{
    if (counting)
        ++allocations;
}

inline void noteFree (const volatile void* p) noexcept
{
    if (counting && p != nullptr)
        ++frees;
}

[[maybe_unused]] inline void noteLock() noexcept
{
    if (counting)
        ++locks;
}
} // namespace

#if KELMOR_UNDER_SANITIZER

extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*mallocHook) (const volatile void*, size_t),
                                                          void (*freeHook) (const volatile void*));

namespace
{
void onMalloc (const volatile void*, size_t) { noteAllocation(); }
void onFree (const volatile void* p) { noteFree (p); }

// Initialising this namespace-scope constant performs the registration during static
// initialisation, before main runs.
const bool hooksInstalled = __sanitizer_install_malloc_and_free_hooks (onMalloc, onFree) != 0;
} // namespace

bool AudioThreadCounter::locksCounted() { return false; }

#else

// glibc's own entry points, which the interposed functions below forward to.
extern "C"
{
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
void __libc_free (void*);
}

extern "C"
{
void* malloc (size_t size) noexcept
{
    noteAllocation();
    return __libc_malloc (size);
}

void* calloc (size_t count, size_t size) noexcept
{
    noteAllocation();
    return __libc_calloc (count, size);
}

void* realloc (void* p, size_t size) noexcept
{
    // realloc counts as one allocation whether it grows, shrinks or moves the block; the old block
    // is not counted as a free.
    noteAllocation();
    return __libc_realloc (p, size);
}

void free (void* p) noexcept
{
    noteFree (p);
    __libc_free (p);
}

void* aligned_alloc (size_t alignment, size_t size) noexcept
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

void* memalign (size_t alignment, size_t size) noexcept
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, size_t alignment, size_t size) noexcept
{
    // The alignment must be a power of two and a multiple of sizeof(void*). On a 64-bit build, 16
    // passes, 12 fails both tests and 4 fails only the first. A rejected call is not counted.
    if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
        return 22; // EINVAL
    noteAllocation();
    *result = __libc_memalign (alignment, size);
    return *result != nullptr ? 0 : 12; // ENOMEM
}
}

namespace
{
// The real functions are looked up once, lazily; dlsym takes the loader's own lock, not these.
template <typename Function>
Function realFunction (std::atomic<Function>& cache, const char* name)
{
    // Two threads racing here both call dlsym and store the same pointer. The acquire/release pair
    // publishes a cached pointer to other threads.
    auto function = cache.load (std::memory_order_acquire);
    if (function == nullptr)
    {
        // RTLD_NEXT skips this executable's own definition and returns the next one in load order.
        function = reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
        cache.store (function, std::memory_order_release);
    }
    return function;
}

using MutexFunction = int (*) (pthread_mutex_t*);
using RwLockFunction = int (*) (pthread_rwlock_t*);
std::atomic<MutexFunction> realMutexLock { nullptr };
std::atomic<MutexFunction> realMutexTryLock { nullptr };
std::atomic<RwLockFunction> realReadLock { nullptr };
std::atomic<RwLockFunction> realWriteLock { nullptr };
} // namespace

extern "C"
{
int pthread_mutex_lock (pthread_mutex_t* mutex) noexcept
{
    noteLock();
    return realFunction (realMutexLock, "pthread_mutex_lock") (mutex);
}

int pthread_mutex_trylock (pthread_mutex_t* mutex) noexcept
{
    // The lock is counted before it is attempted, so a trylock that fails still adds one.
    noteLock();
    return realFunction (realMutexTryLock, "pthread_mutex_trylock") (mutex);
}

int pthread_rwlock_rdlock (pthread_rwlock_t* lock) noexcept
{
    noteLock();
    return realFunction (realReadLock, "pthread_rwlock_rdlock") (lock);
}

int pthread_rwlock_wrlock (pthread_rwlock_t* lock) noexcept
{
    noteLock();
    return realFunction (realWriteLock, "pthread_rwlock_wrlock") (lock);
}
}

bool AudioThreadCounter::locksCounted() { return true; }

#endif

namespace AudioThreadCounter
{
ScopedAudioThread::ScopedAudioThread()
{
    // Only this thread's tallies are reset; other threads' counts are untouched.
    allocations = frees = locks = 0;
    counting = true;
}

ScopedAudioThread::~ScopedAudioThread() { counting = false; }

Counts ScopedAudioThread::counts() const { return { allocations, frees, locks }; }

// Saving the previous flag means a Pause taken outside a ScopedAudioThread leaves counting off
// when it ends.
ScopedAudioThread::Pause::Pause() : wasCounting (counting) { counting = false; }

ScopedAudioThread::Pause::~Pause() { counting = wasCounting; }
} // namespace AudioThreadCounter
