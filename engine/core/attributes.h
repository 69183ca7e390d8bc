// The compiler-specific attributes the engine uses, in one place: GCC and
// Clang spell them as below; any other compiler gets plain code (the
// instruction-set forms are then not built, and the portable forms run).
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define QV_ALWAYS_INLINE __attribute__((always_inline)) inline
#define QV_NOINLINE __attribute__((noinline))
#define QV_RESTRICT __restrict__
#define QV_PRINTF_FORMAT(format_index, first_argument) \
  __attribute__((format(printf, format_index, first_argument)))
#else
#define QV_ALWAYS_INLINE inline
#define QV_NOINLINE
#define QV_RESTRICT
#define QV_PRINTF_FORMAT(format_index, first_argument)
#endif

// Functions built for one instruction set, called only where the processor
// has it and the wide forms are switched on (fast/wide_vectors.h).
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QV_HAS_AVX512 1
#define QV_HAS_AVX2 1
#define QV_AVX512 __attribute__((target("avx512f")))
#define QV_AVX2 __attribute__((target("avx2")))
#else
#define QV_AVX512
#define QV_AVX2
#endif
