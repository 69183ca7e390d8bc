#include "menu_rules.h"

namespace qv {

MenuRuleStates ComputeMenuStates(const MenuRuleInputs& in) {
  MenuRuleStates out;
  // The geometry may not change under an open location window.
  out.geometryEnabled = in.locationFrameCount <= 0;
  out.saveEnabled = in.fileAssociated;

  // Placing sites by hand makes sense only when at least one distribution is
  // specified by the user, and not while the geometry dialog can still
  // change the domain.
  const bool bothNone = in.channelDistribution == 0 && in.vesicleDistribution == 0;
  const bool bothRandom = in.channelDistribution == 1 && in.vesicleDistribution == 1;
  out.locationEnabled = !(bothNone || bothRandom || in.geometryDialogShown);

  out.viewBarsEnabled = !in.mainWindowMaximised;
  out.printEnabled = PrintCommandsEnabled(in.printPlotCode);
  return out;
}

}  // namespace qv
