/*
 * Every sound, music included, goes through PlayClip, which takes the clip from Get's cache and
 * gives it a new child object with its own audio source. Awake subscribes to the advertisement
 * message, starts the music and loads the clips of cacheList ahead of use. The mute switches live
 * in the preferences: the sound one is read at each play, while the music one sets the volume of
 * musicAS.
 */
#include "ui/AudioManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/Message.h"
#include "core/MsgType.h"
#include "host/Assets.h"
#include "host/Log.h"
#include "player/PrefsManager.h"

namespace brixel {
namespace {

// The reference is tested after the wait since the object may already be gone, for instance a
// one-shot that Stop removed before its own timer ran out.
host::Task DestroyLater(host::Ref<host::Object> object, float seconds) {
    co_await host::WaitSeconds(seconds);
    if (object) host::Destroy(object.Get());
}

}  // namespace

bool AudioManager::IsSoundMuted() const {
    return PrefsManager::GetInt(KEY_SOUND_EFFECT) == 1;
}

void AudioManager::SetIsSoundMuted(bool muted) {
    PrefsManager::SetInt(KEY_SOUND_EFFECT, muted ? 1 : 0);
    PrefsManager::ManualySave();
}

bool AudioManager::IsMusicMuted() const {
    return PrefsManager::GetInt(KEY_SOUND_MUSIC) == 1;
}

void AudioManager::SetIsMusicMuted(bool muted) {
    if (musicAS) musicAS->SetVolume(muted ? 0.0f : MAX_MUSIC_VOL);
    PrefsManager::SetInt(KEY_SOUND_MUSIC, muted ? 1 : 0);
    PrefsManager::ManualySave();
}

host::AudioSource* AudioManager::Play(eAudioId id, bool isLoop, bool isCheckMuted) {
    const std::string name = host::EnumName(id);
    host::Log::Info("play audio ：Type{}", name);
    return PlayClip(name, isLoop, isCheckMuted);
}

host::AudioSource* AudioManager::Play(std::string_view name, bool isLoop, bool isCheckMuted) {
    host::Log::Info("play audio {}", name);
    return PlayClip(name, isLoop, isCheckMuted);
}

host::AudioSource* AudioManager::PlayClip(std::string_view name, bool isLoop, bool isCheckMuted) {
    // Checked before loading, so a muted effect costs no clip load. Effects already playing are
    // not cut off by the switch.
    if (isCheckMuted && IsSoundMuted()) return nullptr;
    host::AudioClipPtr clip = Get(name);
    if (!clip) return nullptr;
    host::Object* o = host::CreateObject("AudioSource", &object());
    auto* player = o->AddComponent<host::AudioSource>();
    player->SetVolume(MAX_MUSIC_VOL);
    player->clip = clip;
    player->loop = isLoop;
    player->Play();
    // Counted from the start of play: a 1.5 s clip loses its object after 3.5 s.
    if (!isLoop) StartTask(DestroyLater(o, clip->length() + 2.0f));
    if (std::find(_curPlaySounds.begin(), _curPlaySounds.end(), clip) == _curPlaySounds.end())
        _curPlaySounds.push_back(clip);
    return player;
}

void AudioManager::Stop(host::AudioSource* player) {
    if (player == nullptr) return;
    player->Pause();
    StartTask(DestroyLater(&player->object(), 0.1f));
}

void AudioManager::SetMusicPause(bool pause) {
    if (!musicAS) return;
    if (pause)
        musicAS->Pause();
    else
        musicAS->UnPause();
}

void AudioManager::SetMusicVolume(bool on) {
    // Turning the music on does not override the player's mute switch; the volume then stays 0.
    if (musicAS) musicAS->SetVolume(on && !IsMusicMuted() ? MAX_MUSIC_VOL : 0.0f);
}

host::AudioClipPtr AudioManager::Get(std::string_view name) {
    // A null entry left by a failed search does not count as a hit, so a missing clip is searched
    // for, and logged, on each request.
    if (auto it = dictionary.find(name); it != dictionary.end() && it->second) return it->second;
    host::AudioClipPtr clip;
    std::string path;
    for (std::string_view format : CLIP_FORMATS) {
        // For "bgm" this gives "audio/bgm", then "audio/Game/bgm", and at the end
        // "audio/Item/bgm", which is the path the error line shows.
        path = fmt::format(fmt::runtime(format), AUDIO_ROOT, name);
        // Only a folder that has the file is loaded, so the search stays quiet until the last miss.
        if (!host::Assets::Resolve(path, {".wav", ".ogg"})) continue;
        clip = host::AudioClip::Load(path);
        if (clip) break;
    }
    if (!clip) host::Log::Error("load audioclip failured:{}", path);
    dictionary[std::string(name)] = clip;
    return clip;
}

void AudioManager::Awake() {
    Message::AddListener<&AudioManager::OnAdsWatchChange>(MsgType::ADS_WATCH_CHANGE, this);
    listening_ = true;
    // The mute check is off because it reads the sound switch, which must not keep the music from
    // being created.
    musicAS = Play(eAudioId::bgm, true, false);
    if (musicAS) musicAS->SetVolume(IsMusicMuted() ? 0.0f : MAX_MUSIC_VOL);
    for (eAudioId id : cacheList) Get(host::EnumName(id));
}

void AudioManager::OnDestroy() {
    if (listening_) Message::RemoveListener<&AudioManager::OnAdsWatchChange>(MsgType::ADS_WATCH_CHANGE, this);
    listening_ = false;
}

void AudioManager::OnAdsWatchChange(bool watching) {
    SetMusicPause(watching);
}

}  // namespace brixel
