// The members of SweepScratch, for the source that defines its contents:
// include after the contents' definition, then instantiate
// `template class SweepScratch<Contents>;`.
#pragma once

#include "fast/sweep_scratch.h"

namespace qv {

template <typename Contents>
SweepScratch<Contents>::SweepScratch() : contents_(std::make_unique<Contents>()) {}
template <typename Contents>
SweepScratch<Contents>::~SweepScratch() = default;
template <typename Contents>
SweepScratch<Contents>::SweepScratch(SweepScratch&&) noexcept = default;
template <typename Contents>
SweepScratch<Contents>& SweepScratch<Contents>::operator=(SweepScratch&&) noexcept = default;

}  // namespace qv
