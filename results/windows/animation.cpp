/*
 * Plays a result's calcium-map frames in a dialog. The drawing happens on an AnimationPanel whose
 * paint handler calls DrawMap, and DrawMap draws the frame that the slider selects. Play starts a
 * joinable AnimationThread and shares m_control with it. The thread posts tick and end events
 * stamped with m_playNumber. OnTick moves the slider, draws the frame and reports back through
 * m_control. OnWorkerEnd joins the thread. Frames are loaded lazily on the first paint or Play
 * after creation or Reset. StopPlaying must run before the dialog goes, and the destructor calls
 * it.
 */
#include "animation.h"

#include <wx/button.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>

#include "animation_panel.h"
#include "animation_thread.h"
#include "plot_recipes.h"

wxIMPLEMENT_DYNAMIC_CLASS(Animation, wxDialog);

namespace {

// The frames are drawn on a page of this side in pixels, the panel's size.
constexpr int kPageSide = 300;

// A 25 by 25 button, or as large as the theme needs to show its label
// (themes pad buttons so much that 25 pixels would hide it).
wxButton* SmallButton(wxWindow* parent, wxWindowID id, const wxString& label) {
  // wxBU_EXACTFIT sizes the button to its label. IncTo then raises each side to at least 25.
  auto* button = new wxButton(parent, id, label, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
  wxSize size = button->GetBestSize();
  size.IncTo(wxSize(25, 25));
  button->SetMinSize(size);
  return button;
}

}  // namespace

wxBEGIN_EVENT_TABLE(Animation, wxDialog)
  EVT_COMMAND_SCROLL(ID_ANIMATION_SLIDER, Animation::OnSliderScroll)
  EVT_BUTTON(ID_ANIMATION_PLAY, Animation::OnPlay)
  EVT_BUTTON(ID_ANIMATION_PAUSE, Animation::OnPause)
  EVT_BUTTON(ID_ANIMATION_STOP, Animation::OnStop)
  wx__DECLARE_EVT0(EVT_ANIMATION_TICK, wxThreadEventHandler(Animation::OnTick))
  wx__DECLARE_EVT0(EVT_ANIMATION_END, wxThreadEventHandler(Animation::OnWorkerEnd))
wxEND_EVENT_TABLE()

Animation::Animation(wxWindow* parent, wxWindowID id, const wxString& caption,
                     const wxPoint& pos, const wxSize& size, long style) {
  Create(parent, id, caption, pos, size, style);
}

Animation::~Animation() { StopPlaying(); }

bool Animation::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                       const wxPoint& pos, const wxSize& size, long style) {
  // The extra style is set before the window is created. wxWS_EX_BLOCK_EVENTS keeps command events
  // from travelling past the dialog to its parent.
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  if (!wxDialog::Create(parent, id, caption, pos, size, style)) return false;
  CreateControls();
  // Fit sizes the dialog to its controls. SetSizeHints stops it from being shrunk below that size.
  GetSizer()->Fit(this);
  GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  return true;
}

void Animation::CreateControls() {
  constexpr int kBorder = 5;
  auto* rows = new wxBoxSizer(wxVERTICAL);
  SetSizer(rows);

  auto* pictureRow = new wxBoxSizer(wxHORIZONTAL);
  rows->Add(pictureRow, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, kBorder);
  m_panel = new AnimationPanel(this, ID_ANIMATION_PANEL, wxDefaultPosition,
                               wxSize(kPageSide, kPageSide), wxSIMPLE_BORDER | wxTAB_TRAVERSAL);
  pictureRow->Add(m_panel, 0, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);

  auto* controlRow = new wxStaticBoxSizer(wxHORIZONTAL, this, wxString());
  rows->Add(controlRow, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, kBorder);
  wxStaticBox* box = controlRow->GetStaticBox();
  controlRow->Add(SmallButton(box, ID_ANIMATION_PLAY, ">"), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
  controlRow->Add(SmallButton(box, ID_ANIMATION_PAUSE, "| |"), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
  controlRow->Add(SmallButton(box, ID_ANIMATION_STOP, "#"), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
  // The 0..100 range is only a placeholder. Each paint sets the range to 1..frame count once
  // frames are loaded.
  m_slider = new wxSlider(box, ID_ANIMATION_SLIDER, 0, 0, 100);
  m_slider->SetValue(1);
  controlRow->Add(m_slider, 0, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
}

void Animation::Reset() {
  // The worker is stopped and joined before the frames are dropped. Clearing m_loaded makes the
  // next paint or Play load the frames again.
  StopPlaying();
  Hide();
  m_loaded = false;
  m_frames = qv::AnimationFrames();
  m_slider->SetValue(1);
}

void Animation::StopPlaying() {
  // RequestStop goes through the shared control, so the worker can see it. JoinWorker then blocks
  // until the thread has returned from Entry.
  if (m_thread != nullptr) {
    m_control.RequestStop();
    JoinWorker();
  }
  m_playing = false;
  ++m_playNumber;  // what the ended worker still posted is dropped
}

void Animation::JoinWorker() {
  if (m_thread == nullptr) return;
  // A joinable wxThread does not delete itself. The dialog waits for it and then deletes it, and
  // resetting the pointer makes a second join do nothing.
  m_thread->Wait();
  delete m_thread;
  m_thread = nullptr;
}

bool Animation::LoadMapData() {
  // An empty load is not remembered, so every later call tries the store again until frames
  // appear.
  if (!m_loaded) {
    m_frames = qv::load_animation_frames();
    if (m_frames.Empty()) return false;
    m_loaded = true;
  }
  return true;
}

void Animation::DrawMap(wxDC& dc) {
  // m_drawnFrame is reset first, so a paint that finds no frames reports 0.
  m_drawnFrame = 0;
  if (!LoadMapData()) return;
  // The range is set again on every paint so the slider always spans the loaded frames.
  m_slider->SetRange(1, m_frames.Count());
  m_drawnFrame = qv::clamp_frame(m_slider->GetValue(), m_frames.Count());
  qv::draw_animation_frame(dc, m_frames, m_drawnFrame);
}

namespace qv {

void draw_animation_frame(wxDC& dc, const AnimationFrames& frames, int k) {
  const AnimationFrame& frame = frames.Frame(k);
  // Every frame uses the same z maximum, frames.zMax, so colours can be compared from frame to
  // frame.
  DrawCalciumMap(dc, kPageSide, kPageSide, frame.grid, MapTitle(frame.time), frames.zMax);
}

}  // namespace qv

void Animation::ShowFrame(int frame) {
  m_slider->SetValue(frame);
  // Refresh(false) invalidates the panel without erasing the background. Update paints it at once,
  // so the frame is on screen before FrameShown is reported.
  m_panel->Refresh(false);
  m_panel->Update();
}

void Animation::OnPlay(wxCommandEvent& /*event*/) {
  // A second Play while one is running is ignored, and so is a Play with no frames.
  if (m_playing || !LoadMapData()) return;
  const int last = m_frames.Count();
  m_slider->SetRange(1, last);
  int first = qv::clamp_frame(m_slider->GetValue(), last);
  // If the slider is on the last frame, playing starts again from 1. With 20 frames, the slider on
  // 20 plays 1..20, while the slider on 7 plays 7..20.
  if (first == last) first = 1;
  m_slider->SetValue(first);

  // The control is started and the play number raised before the thread exists. Events from any
  // earlier play then no longer match.
  m_control.Start();
  ++m_playNumber;
  auto* thread = new AnimationThread(this, m_control, first, last, m_playNumber);
  // If the thread cannot run, it is deleted here. m_thread and m_playing are left unset, so
  // nothing waits for it.
  if (thread->Run() != wxTHREAD_NO_ERROR) {
    delete thread;
    wxLogError("Can't start the Animation");
    return;
  }
  m_thread = thread;
  m_playing = true;
}

// Pause is only a request to the worker through the shared control. Nothing here changes
// m_playing.
void Animation::OnPause(wxCommandEvent& /*event*/) { m_control.RequestPause(); }

void Animation::OnStop(wxCommandEvent& /*event*/) {
  // The worker is not joined here. OnWorkerEnd joins it when its end notice arrives and shows
  // frame 1 again.
  m_control.RequestStop();
  ShowFrame(1);
}

// DrawMap reads the slider's value, so a repaint is enough to show the chosen frame.
void Animation::OnSliderScroll(wxScrollEvent& /*event*/) { m_panel->Refresh(false); }

void Animation::OnTick(wxThreadEvent& event) {
  // A tick that arrives after a pause or stop leaves the frame shown then.
  if (event.GetExtraLong() != m_playNumber || m_control.EndRequested()) return;
  ShowFrame(event.GetInt());
  // Reports back to the worker, through the shared control, that this tick's frame has been drawn.
  m_control.FrameShown();
}

void Animation::OnWorkerEnd(wxThreadEvent& event) {
  // An end notice from an earlier play is ignored, since that worker was already joined by
  // StopPlaying.
  if (event.GetExtraLong() != m_playNumber) return;
  // The end notice is the last thing Entry posts, so this wait only covers the thread's return.
  JoinWorker();
  m_playing = false;
  if (m_control.StopRequested()) ShowFrame(1);
}
