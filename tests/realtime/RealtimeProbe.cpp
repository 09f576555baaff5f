// SPDX-License-Identifier: ISC
// The counting replacements of RealtimeProbe.h. Allocation goes on through glibc's own entry
// points (__libc_malloc and its family), everything else through the next definition
// (dlsym(RTLD_NEXT)), looked up on the first call. The counters are thread-local and plain, so
// counting itself neither allocates nor locks.
#include "tests/realtime/RealtimeProbe.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <semaphore.h>

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* pointer);
}

namespace {

thread_local bool counting = false;
thread_local RealtimeProbe::Counts counts;

void countAllocation() {
  if (counting) ++counts.allocations;
}
void countFree(const void* pointer) {
  if (counting && pointer != nullptr) ++counts.frees;
}
void countLock() {
  if (counting) ++counts.locks;
}
void countFileOpen() {
  if (counting) ++counts.fileOpens;
}

// The next definition of `name`, found once.
template <class Function>
Function next(Function& cached, const char* name) {
  if (cached == nullptr) cached = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
  if (cached == nullptr) std::abort();
  return cached;
}

}  // namespace

void RealtimeProbe::start() {
  counts = Counts{};
  counting = true;
}

RealtimeProbe::Counts RealtimeProbe::stop() {
  counting = false;
  return counts;
}

// --- The heap ---

extern "C" void* malloc(size_t size) {
  countAllocation();
  return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size) {
  countAllocation();
  return __libc_calloc(count, size);
}

extern "C" void* realloc(void* pointer, size_t size) {
  countAllocation();
  return __libc_realloc(pointer, size);
}

extern "C" void free(void* pointer) {
  countFree(pointer);
  __libc_free(pointer);
}

extern "C" void* aligned_alloc(size_t alignment, size_t size) {
  countAllocation();
  return __libc_memalign(alignment, size);
}

extern "C" void* memalign(size_t alignment, size_t size) {
  countAllocation();
  return __libc_memalign(alignment, size);
}

extern "C" int posix_memalign(void** out, size_t alignment, size_t size) {
  countAllocation();
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return 22;  // EINVAL
  void* pointer = __libc_memalign(alignment, size);
  if (pointer == nullptr) return 12;  // ENOMEM
  *out = pointer;
  return 0;
}

// operator new and delete in every form, over the counted malloc and free.

namespace {

void* allocate(size_t size) {
  void* pointer = malloc(size == 0 ? 1 : size);
  if (pointer == nullptr) throw std::bad_alloc();
  return pointer;
}

void* allocateAligned(size_t size, std::align_val_t alignment) {
  void* pointer = aligned_alloc(static_cast<size_t>(alignment), size == 0 ? 1 : size);
  if (pointer == nullptr) throw std::bad_alloc();
  return pointer;
}

}  // namespace

void* operator new(size_t size) { return allocate(size); }
void* operator new[](size_t size) { return allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return malloc(size == 0 ? 1 : size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return malloc(size == 0 ? 1 : size); }
void* operator new(size_t size, std::align_val_t a) { return allocateAligned(size, a); }
void* operator new[](size_t size, std::align_val_t a) { return allocateAligned(size, a); }
void operator delete(void* p) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete(void* p, size_t) noexcept { free(p); }
void operator delete[](void* p, size_t) noexcept { free(p); }
void operator delete(void* p, std::align_val_t) noexcept { free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { free(p); }

// --- Locks ---

// Defines `name` with the parameter list `params`, counting and passing `args` on.
#define DRONES_COUNTED_LOCK(name, params, args)          \
  extern "C" int name params {                           \
    static int(*real) params = nullptr;                  \
    countLock();                                         \
    return next(real, #name) args;                       \
  }

DRONES_COUNTED_LOCK(pthread_mutex_lock, (pthread_mutex_t * m), (m))
DRONES_COUNTED_LOCK(pthread_mutex_trylock, (pthread_mutex_t * m), (m))
DRONES_COUNTED_LOCK(pthread_rwlock_rdlock, (pthread_rwlock_t * l), (l))
DRONES_COUNTED_LOCK(pthread_rwlock_wrlock, (pthread_rwlock_t * l), (l))
DRONES_COUNTED_LOCK(pthread_spin_lock, (pthread_spinlock_t * l), (l))
DRONES_COUNTED_LOCK(pthread_cond_wait, (pthread_cond_t * c, pthread_mutex_t* m), (c, m))
DRONES_COUNTED_LOCK(pthread_cond_timedwait,
                    (pthread_cond_t * c, pthread_mutex_t* m, const struct timespec* t), (c, m, t))
DRONES_COUNTED_LOCK(sem_wait, (sem_t * s), (s))
DRONES_COUNTED_LOCK(sem_timedwait, (sem_t * s, const struct timespec* t), (s, t))

#undef DRONES_COUNTED_LOCK

// --- Files ---
// Both names of each: the C library's own code and C++ streams may call the 64-bit ones.

extern "C" FILE* fopen(const char* path, const char* mode) {
  static FILE* (*real)(const char*, const char*) = nullptr;
  countFileOpen();
  return next(real, "fopen")(path, mode);
}

extern "C" FILE* fopen64(const char* path, const char* mode) {
  static FILE* (*real)(const char*, const char*) = nullptr;
  countFileOpen();
  return next(real, "fopen64")(path, mode);
}

namespace {

using OpenFunction = int (*)(const char*, int, ...);

// Counts an open and passes it on to `real` (found under `name`), with the mode argument when
// the flags create a file.
int countedOpen(OpenFunction& real, const char* name, const char* path, int flags, va_list rest) {
  countFileOpen();
  const bool creates = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
  const mode_t mode = creates ? static_cast<mode_t>(va_arg(rest, int)) : 0;
  return next(real, name)(path, flags, mode);
}

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
  static OpenFunction real = nullptr;
  va_list rest;
  va_start(rest, flags);
  const int result = countedOpen(real, "open", path, flags, rest);
  va_end(rest);
  return result;
}

extern "C" int open64(const char* path, int flags, ...) {
  static OpenFunction real = nullptr;
  va_list rest;
  va_start(rest, flags);
  const int result = countedOpen(real, "open64", path, flags, rest);
  va_end(rest);
  return result;
}
