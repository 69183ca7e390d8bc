// The AVX-512 intrinsics of the sweeps' wide forms, where the compiler can
// build them. QV_AVX512 (core/attributes.h) marks a function built for
// AVX-512: call it only when wide_vectors() says the processor has it.
#pragma once

#include "core/attributes.h"

#ifdef QV_HAS_AVX512
#if !defined(__clang__)
// GCC 12 takes the deliberately undefined operands inside these intrinsics
// for uninitialised values (its bug 105593).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif
