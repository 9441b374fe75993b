// The page's life: the game stops while the tab is hidden or frozen (its time stands still, its
// sound is suspended and a video is paused) and goes on where it was when the tab shows again, also when the page comes
// back from the back-forward cache.
var TolvuLifecycle = {
  suspended: false,
  soundWasRunning: false,
  videoWasPlaying: false,

  suspend: function () {
    if (TolvuLifecycle.suspended) return;
    TolvuLifecycle.suspended = true;
    var audio = window.TolvuWeb && TolvuWeb.audio;
    TolvuLifecycle.soundWasRunning = !!audio && audio.state === 'running';
    if (TolvuLifecycle.soundWasRunning) audio.suspend().catch(function () { });
    var video = window.TolvuWeb && TolvuWeb.video;
    TolvuLifecycle.videoWasPlaying = !!video && !video.paused;
    if (TolvuLifecycle.videoWasPlaying) video.pause();
  },

  resume: function () {
    if (!TolvuLifecycle.suspended || document.visibilityState === 'hidden') return;
    TolvuLifecycle.suspended = false;
    var audio = window.TolvuWeb && TolvuWeb.audio;
    if (audio && TolvuLifecycle.soundWasRunning) audio.resume().catch(function () { });
    var video = window.TolvuWeb && TolvuWeb.video;
    if (video && TolvuLifecycle.videoWasPlaying) video.play().catch(function () { });
    TolvuLifecycle.videoWasPlaying = false;
  },
};

document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') TolvuLifecycle.suspend(); else TolvuLifecycle.resume();
});
document.addEventListener('freeze', TolvuLifecycle.suspend);
document.addEventListener('resume', TolvuLifecycle.resume);
window.addEventListener('pagehide', TolvuLifecycle.suspend);
window.addEventListener('pageshow', function (event) { if (event.persisted) TolvuLifecycle.resume(); });
window.TolvuLifecycle = TolvuLifecycle;
