// A sweep's scratch from call to call, held by the sweep's caller and passed
// to every call: its contents (`Contents`) are the sweep's own business and
// are defined in its source, which also instantiates the holder
// (fast/sweep_scratch_definitions.h).
#pragma once

#include <memory>

namespace qv {

template <typename Contents>
class SweepScratch {
 public:
  SweepScratch();
  ~SweepScratch();
  SweepScratch(SweepScratch&&) noexcept;
  SweepScratch& operator=(SweepScratch&&) noexcept;

  Contents& contents() { return *contents_; }

 private:
  std::unique_ptr<Contents> contents_;
};

}  // namespace qv
