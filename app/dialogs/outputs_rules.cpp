/*
 * Window-free rules of the outputs dialog: the wrapping slice step and the advice lines for the
 * time being entered and the slice count.
 */
#include "outputs_rules.h"

namespace qv {

int StepSlices(int slices, bool up) {
  // Only values above 8 wrap, so up from -3 gives -2 and down from 12 gives 11.
  if (up) return slices > 8 ? 0 : slices + 1;
  return slices <= 0 ? 9 : slices - 1;
}

AdviceText CheckOutputs(float timeBox, int slices, bool sliceBlank) {
  AdviceText advice;
  // A time fires only when it exceeds 999.999 by more than 0.001; e.g. 1000.5 fires while 999.999
  // passes.
  advice.AddRange(timeBox, timeBox - 0.001 > 999.999,
                  "Time at wich the calcium map is obtained (in ms) can't be superior to 999.999 value \n",
                  timeBox < 0,
                  "Time at wich the calcium map is obtained (in ms) must be a positive value \n");
  if (sliceBlank) {
    advice.Add("Number of slices at which the averaged [Ca2+]  input box can't be void \n");
  }
  if (slices > 9) {
    advice.Add("Number of slices at which the averaged [Ca2+]  can't be superior to 9 value \n");
  }
  if (slices < 0) {
    advice.Add("Number of slices at which the averaged [Ca2+]  must be a positive value \n");
  }
  return advice;
}

}  // namespace qv
