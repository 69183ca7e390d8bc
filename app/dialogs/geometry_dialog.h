// "Geometrical Configuration": the shape of the simulated domain and the
// channels and vesicles on its membrane layer. Pushes through set_geometry.
// For a distribution specified by the user the count is not typed here: the
// location window stores it in the parameter layer, and the commit takes it
// from there.
#pragma once

#include "geometry_rules.h"
#include "parameter_dialog.h"

class wxNotebook;
class wxRadioBox;
class wxSpinButton;
class wxTextCtrl;
class wxBookCtrlEvent;
class wxCloseEvent;

class MyDialog : public ParameterDialog {
 public:
  MyDialog();  // for creation by class name; builds nothing
  MyDialog(wxWindow* parent, wxWindowID id, const wxString& caption,
           const wxPoint& pos, const wxSize& size, long style);

  void Init() override;
  int CommitValues() override;
  void PushToEngine() override;
  void LoadFromEngine() override;

  // Membrane-layer cells of the edit copy's geometry as last computed (a
  // page change or a check); 0 before that.
  int SiteLimit() const { return m_siteLimit; }

  wxNotebook* Notebook() const { return m_notebook; }
  wxTextCtrl* RadiusText() const { return m_radiusText; }
  wxTextCtrl* DepthText() const { return m_depthText; }
  wxTextCtrl* ResolutionText() const { return m_resolutionText; }
  wxTextCtrl* ChannelsText() const { return m_channelsText; }
  wxTextCtrl* VesiclesText() const { return m_vesiclesText; }
  wxSpinButton* RadiusSpin() const { return m_radiusSpin; }
  wxSpinButton* DepthSpin() const { return m_depthSpin; }
  wxSpinButton* ResolutionSpin() const { return m_resolutionSpin; }
  wxSpinButton* ChannelsSpin() const { return m_channelsSpin; }
  wxSpinButton* VesiclesSpin() const { return m_vesiclesSpin; }
  wxRadioBox* DomainTypeRadio() const { return m_domainTypeRadio; }
  wxRadioBox* ChannelDistributionRadio() const { return m_channelDistributionRadio; }
  wxRadioBox* VesicleDistributionRadio() const { return m_vesicleDistributionRadio; }

 protected:
  void CreateControls() override;
  void ReadControls() override;
  int CheckValues() override;
  void CommitEditValues() override;
  void RestoreControls() override;
  bool CommitDisablesApply() const override { return false; }

 private:
  void BuildGridDataPage();
  void BuildGridConfigurationPage();
  qv::GeometryValues EditValues() const;
  // Calls visit(edit, applied) for every value, in the order of the members.
  template <typename Visit>
  void ForEachValue(Visit visit) {
    visit(m_domainType, m_appliedDomainType);
    visit(m_radius, m_appliedRadius);
    visit(m_depth, m_appliedDepth);
    visit(m_resolution, m_appliedResolution);
    visit(m_channelDistribution, m_appliedChannelDistribution);
    visit(m_channelCount, m_appliedChannelCount);
    visit(m_vesicleDistribution, m_appliedVesicleDistribution);
    visit(m_vesicleCount, m_appliedVesicleCount);
  }
  void ReadLengths();
  // Length and count texts and radio boxes written from these values.
  void WriteControls(const qv::GeometryValues& values);
  void StepLengthText(wxTextCtrl* text, float& value, const qv::FloatSpinRule& rule, bool up);
  void StepCountText(wxTextCtrl* text, int& count, bool random, bool up);
  // A distribution radio box, its count text and flag, set to agree.
  static void SetDistribution(wxRadioBox* radio, wxTextCtrl* text, bool& randomFlag,
                              int distribution);

  void OnPageChanged(wxBookCtrlEvent& event);
  void OnDomainTypeRadio(wxCommandEvent& event);
  void OnChannelDistributionRadio(wxCommandEvent& event);
  void OnVesicleDistributionRadio(wxCommandEvent& event);
  void OnCloseWindow(wxCloseEvent& event);

  wxNotebook* m_notebook = nullptr;
  wxTextCtrl* m_radiusText = nullptr;
  wxTextCtrl* m_depthText = nullptr;
  wxTextCtrl* m_resolutionText = nullptr;
  wxTextCtrl* m_channelsText = nullptr;
  wxTextCtrl* m_vesiclesText = nullptr;
  wxSpinButton* m_radiusSpin = nullptr;
  wxSpinButton* m_depthSpin = nullptr;
  wxSpinButton* m_resolutionSpin = nullptr;
  wxSpinButton* m_channelsSpin = nullptr;
  wxSpinButton* m_vesiclesSpin = nullptr;
  wxRadioBox* m_domainTypeRadio = nullptr;
  wxRadioBox* m_channelDistributionRadio = nullptr;
  wxRadioBox* m_vesicleDistributionRadio = nullptr;

  // Edit copy and applied copy of every value.
  int m_domainType = 1;
  int m_appliedDomainType = 1;
  float m_radius = 0.01f;
  float m_appliedRadius = 0.01f;
  float m_depth = 0.01f;
  float m_appliedDepth = 0.01f;
  float m_resolution = 0.01f;
  float m_appliedResolution = 0.01f;
  int m_channelDistribution = 1;
  int m_appliedChannelDistribution = 1;
  int m_channelCount = 0;
  int m_appliedChannelCount = 0;
  int m_vesicleDistribution = 1;
  int m_appliedVesicleDistribution = 1;
  int m_vesicleCount = 0;
  int m_appliedVesicleCount = 0;

  int m_siteLimit = 0;

  wxDECLARE_DYNAMIC_CLASS(MyDialog);
};
