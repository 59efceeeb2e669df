#pragma once
// Plays the music and every sound effect by id, keeps the sound and music mute switches in the save
// file, pauses the music while an advertisement video plays, and caches loaded clips. Effects follow
// the sound switch; the music always plays and only its volume follows the music switch.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/AudioId.h"
#include "host/Audio.h"
#include "services/Singleton.h"

namespace brixel {

class AudioManager : public host::Behaviour {
  public:
    // The one manager of the run (a persistent component); null once the application quits.
    static AudioManager* Instance() { return PersistentSingleton<AudioManager>::Instance(); }

    static constexpr const char* AUDIO_ROOT = "audio";
    static constexpr float MAX_MUSIC_VOL = 0.8f;
    // Save-file ints: 1 muted, anything else (or missing) not muted.
    static constexpr const char* KEY_SOUND_EFFECT = "sound_effect";
    static constexpr const char* KEY_SOUND_MUSIC = "sound_music";
    // Where a clip is looked for, in order: {0} the root, {1} the clip's name.
    static constexpr std::string_view CLIP_FORMATS[] = {"{0}/{1}", "{0}/Game/{1}", "{0}/UI/{1}",
                                                        "{0}/GameUI/{1}", "{0}/Item/{1}"};

    bool IsSoundMuted() const;
    void SetIsSoundMuted(bool muted);
    bool IsMusicMuted() const;
    void SetIsMusicMuted(bool muted);
    void ToggleSound() { SetIsSoundMuted(!IsSoundMuted()); }
    void ToggleMusic() { SetIsMusicMuted(!IsMusicMuted()); }

    // The player, or null when muted (with the check) or when the clip is missing. A looping player
    // stays until stopped; a one-shot one goes away the clip's length plus 2 s later.
    host::AudioSource* Play(eAudioId id, bool isLoop = false, bool isCheckMuted = true);
    host::AudioSource* Play(std::string_view name, bool isLoop = false, bool isCheckMuted = true);
    host::AudioSource* PlayOneShot(eAudioId id) { return Play(id, false, true); }
    host::AudioSource* PlayLoop(eAudioId id) { return Play(id, true, true); }
    // Pauses the player and removes it 0.1 s later.
    void Stop(host::AudioSource* player);

    void SetMusicPause(bool pause);
    void SetMusicVolume(bool on);

    // The clip of that name, loaded and cached on first use; null when no folder has it.
    host::AudioClipPtr Get(std::string_view name);

    void Awake() override;
    void OnDestroy() override;

    std::map<std::string, host::AudioClipPtr, std::less<>> dictionary;
    std::vector<eAudioId> cacheList{eAudioId::item_special_rocket};
    host::Ref<host::AudioSource> musicAS;
    // Each clip played during the run, once.
    std::vector<host::AudioClipPtr> _curPlaySounds;

  private:
    host::AudioSource* PlayClip(std::string_view name, bool isLoop, bool isCheckMuted);
    void OnAdsWatchChange(bool watching);
    bool listening_ = false;
};

}  // namespace brixel
