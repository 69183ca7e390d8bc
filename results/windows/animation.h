// The calcium map animation: plays the animation frames of the last run on
// one common z scale, one frame every 130 ms, with Play, Pause and Stop
// buttons and a frame slider. The frames are copied out of the results store
// at the first paint after creation or after a reset.
#pragma once

#include <wx/dialog.h>

#include "animation_frames.h"
#include "animation_playback.h"

namespace qv {

// Draws frame k (kept within the frames) as the dialog's panel shows it: a
// 300 by 300 page, z from 0 to the largest value of all frames. The frames
// must not be empty.
void draw_animation_frame(wxDC& dc, const AnimationFrames& frames, int k);

}  // namespace qv

class AnimationPanel;
class AnimationThread;
class wxDC;
class wxSlider;
class wxThreadEvent;

// The controls are numbered 50000 (Play) to 50003 (the slider) and 50029
// (the panel); the toolkit takes ids only up to 32766, so the family lives
// at 27500 in the same order.
enum AnimationControlId : int {
  ID_ANIMATION_PLAY = 27500,
  ID_ANIMATION_PAUSE = 27501,
  ID_ANIMATION_STOP = 27502,
  ID_ANIMATION_SLIDER = 27503,
  ID_ANIMATION_PANEL = 27529,
};

class Animation : public wxDialog {
 public:
  Animation() = default;
  Animation(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
            const wxSize& size, long style);
  ~Animation() override;

  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
              const wxSize& size, long style);

  // Ends the playing, hides the dialog, unloads the frames and puts the
  // slider back on 1 (New, Open, Close Dialogs).
  void Reset();
  // Ends the playing and waits for the worker: after it the dialog can go.
  void StopPlaying();

  // Copies the frames out of the store unless they are loaded; false when
  // the store holds too few frames to play.
  bool LoadMapData();
  // Draws the slider's frame, kept within the loaded frames; nothing when
  // there are none (the panel stays black). Called by the panel's paint.
  void DrawMap(wxDC& dc);

  bool IsPlaying() const { return m_playing; }
  // The frame the last paint drew, 0 when it drew none.
  int DrawnFrame() const { return m_drawnFrame; }
  wxSlider* GetSlider() const { return m_slider; }
  AnimationPanel* GetPanel() const { return m_panel; }

 private:
  void CreateControls();
  // Puts the slider on `frame` and draws it now.
  void ShowFrame(int frame);
  void JoinWorker();

  void OnPlay(wxCommandEvent& event);
  void OnPause(wxCommandEvent& event);
  void OnStop(wxCommandEvent& event);
  void OnSliderScroll(wxScrollEvent& event);
  void OnTick(wxThreadEvent& event);
  void OnWorkerEnd(wxThreadEvent& event);

  AnimationPanel* m_panel = nullptr;
  wxSlider* m_slider = nullptr;
  qv::AnimationFrames m_frames;
  bool m_loaded = false;
  qv::PlaybackControl m_control;
  // From Play until the worker's end has been seen and the worker joined.
  bool m_playing = false;
  AnimationThread* m_thread = nullptr;
  // Numbers the plays; notices of an earlier play are dropped.
  long m_playNumber = 0;
  int m_drawnFrame = 0;

  wxDECLARE_DYNAMIC_CLASS(Animation);
  wxDECLARE_EVENT_TABLE();
};
