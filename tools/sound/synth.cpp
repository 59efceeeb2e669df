// brixel-synth: renders every sound clip of the game from tools/sound/clips.json.
//
//   brixel-synth tools/sound/clips.json assets/audio
//
// Each clip is a sum of voices (oscillator or noise, pitch glide, envelope, optional FM,
// vibrato and a swept filter), then DC-blocked, gain-matched to its loudness target under a
// peak ceiling and faded at both ends. The music loop is rendered into a circular buffer so
// note tails wrap to the start and the loop has no seam. Output is 16-bit mono 44.1 kHz WAV.
// Everything is deterministic: noise comes from a seeded xorshift, never from the clock.
// The tool measures every clip it writes, fails when one leaves its loudness band, and
// writes the measurements to SOUNDS.md next to the clips.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

constexpr int SAMPLE_RATE = 44100;
constexpr double PI = 3.14159265358979323846;

double DbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}
double GainToDb(double g) {
    return g > 0 ? 20.0 * std::log10(g) : -200.0;
}

struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) {}
    double Next() {  // uniform in [-1, 1)
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return (double)(s >> 11) / (double)(1ull << 52) - 1.0;
    }
};

double NoteToHz(const std::string& n) {
    static const std::map<char, int> steps{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                           {'G', 7}, {'A', 9}, {'B', 11}};
    if (n.size() < 2 || !steps.count(n[0])) throw std::runtime_error("bad note " + n);
    int semi = steps.at(n[0]);
    size_t i = 1;
    if (n[i] == '#') {
        ++semi;
        ++i;
    } else if (n[i] == 'b') {
        --semi;
        ++i;
    }
    int octave = std::stoi(n.substr(i));
    int midi = (octave + 1) * 12 + semi;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

double Freq(const json& v, const char* key, double fallback) {
    if (!v.contains(key)) return fallback;
    const json& f = v.at(key);
    return f.is_string() ? NoteToHz(f.get<std::string>()) : f.get<double>();
}

// Topology-preserving state-variable filter; cutoff may change every sample.
struct Svf {
    double ic1 = 0, ic2 = 0;
    double Process(double x, double fc, double q, int mode) {
        fc = std::clamp(fc, 10.0, SAMPLE_RATE * 0.45);
        double g = std::tan(PI * fc / SAMPLE_RATE);
        double k = 1.0 / q;
        double a1 = 1.0 / (1.0 + g * (g + k));
        double a2 = g * a1, a3 = g * a2;
        double v3 = x - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        if (mode == 0) return v2;               // low-pass
        if (mode == 1) return x - k * v1 - v2;  // high-pass
        return v1 * k;                          // band-pass, unity gain at the centre
    }
};

double Osc(const std::string& wave, double phase) {  // phase in cycles
    double p = phase - std::floor(phase);
    if (wave == "sine") return std::sin(2 * PI * p);
    if (wave == "triangle") return 4 * std::fabs(p - 0.5) - 1;
    if (wave == "square") return p < 0.5 ? 0.8 : -0.8;
    if (wave == "saw") return 2 * p - 1;
    throw std::runtime_error("unknown wave " + wave);
}

// Adds one voice into out, starting at sample offset `at`. With wrap the buffer is a loop.
void RenderVoice(const json& v, std::vector<double>& out, double at, bool wrap, uint64_t seedBase,
                 double fMul = 1.0, double dbAdd = 0.0) {
    const std::string wave = v.value("wave", std::string("sine"));
    const double dur = v.at("dur").get<double>();
    const double f1 = Freq(v, "f", 440.0) * fMul;
    const double f2 = Freq(v, "f2", f1 / fMul) * fMul;
    const double glide = v.value("glide", dur);
    const double a = v.value("a", 0.002), h = v.value("h", 0.0), d = v.value("d", 0.0);
    const double r = v.value("r", 0.004);
    const double gain = DbToGain(v.value("db", 0.0) + dbAdd);
    const std::string filter = v.value("filter", std::string());
    const int mode = filter == "lp" ? 0 : filter == "hp" ? 1 : 2;
    const double fc1 = v.value("fc", 1000.0), fc2 = v.value("fc2", fc1);
    const double fcTime = v.value("fcglide", dur);
    const double q = v.value("q", 0.707);
    const double vibRate = v.contains("vib") ? v["vib"][0].get<double>() : 0.0;
    const double vibDepth = v.contains("vib") ? v["vib"][1].get<double>() : 0.0;
    const bool fm = v.contains("fm");
    const double fmRatio = fm ? v["fm"][0].get<double>() : 0.0;
    const double fmI1 = fm ? v["fm"][1].get<double>() : 0.0;
    const double fmI2 = fm ? v["fm"].at(2).get<double>() : 0.0;
    std::vector<double> harm{1.0};
    if (v.contains("harm")) harm = v["harm"].get<std::vector<double>>();
    Rng rng(seedBase + v.value("seed", 1));
    Svf svf;
    double phase = 0, modPhase = 0, held = 0;
    const int n = (int)std::lround(dur * SAMPLE_RATE);
    const int holdSamples = v.value("crush", 0);  // sample-and-hold noise for grit
    for (int i = 0; i < n; ++i) {
        const double t = (double)i / SAMPLE_RATE;
        const double gt = glide > 0 ? std::min(1.0, t / glide) : 1.0;
        double f = f1 * std::pow(f2 / f1, gt);
        if (vibDepth > 0) f *= std::pow(2.0, vibDepth / 12.0 * std::sin(2 * PI * vibRate * t));
        double s;
        if (wave == "noise") {
            if (holdSamples <= 1 || i % holdSamples == 0) held = rng.Next();
            s = held;
        } else if (fm) {
            const double idx = fmI1 + (fmI2 - fmI1) * (t / dur);
            s = std::sin(2 * PI * phase + idx * std::sin(2 * PI * modPhase));
            modPhase += f * fmRatio / SAMPLE_RATE;
        } else {
            s = 0;
            for (size_t k = 0; k < harm.size(); ++k) s += harm[k] * Osc(wave, phase * (double)(k + 1));
        }
        phase += f / SAMPLE_RATE;
        if (!filter.empty()) {
            const double ft = fcTime > 0 ? std::min(1.0, t / fcTime) : 1.0;
            s = svf.Process(s, fc1 * std::pow(fc2 / fc1, ft), q, mode);
        }
        double env;
        if (t < a)
            env = t / a;
        else if (t < a + h || d <= 0)
            env = 1;
        else
            env = std::exp(-(t - a - h) / d);
        const double left = dur - t;
        if (left < r) env *= left / r;
        long idx = (long)std::lround(at) + i;
        if (wrap)
            idx %= (long)out.size();
        else if (idx >= (long)out.size())
            break;
        out[(size_t)idx] += s * env * gain;
    }
}

// A voice may repeat: {"rep": {"n": 3, "dt": 0.08, "fmul": 1.5, "dbstep": -2}}.
void RenderVoiceWithRepeats(const json& v, std::vector<double>& out, double offset, bool wrap,
                            uint64_t seedBase) {
    int count = 1;
    double dt = 0, fmul = 1, dbstep = 0;
    if (v.contains("rep")) {
        const json& rp = v["rep"];
        count = rp.value("n", 1);
        dt = rp.value("dt", 0.0);
        fmul = rp.value("fmul", 1.0);
        dbstep = rp.value("dbstep", 0.0);
    }
    for (int k = 0; k < count; ++k)
        RenderVoice(v, out, (offset + v.value("t", 0.0) + k * dt) * SAMPLE_RATE, wrap,
                    seedBase + 977 * (uint64_t)k, std::pow(fmul, k), dbstep * k);
}

struct Stats {
    double peakDb, rmsDb, dc, seconds;
    int edge;       // the larger of the first and the last sample, in sample units
    int fullScale;  // samples at the 16-bit limit: a sign of clipping
};

Stats Measure(const std::vector<int16_t>& pcm) {
    double peak = 0, sum2 = 0, sum = 0;
    for (int16_t s : pcm) {
        double x = s / 32768.0;
        peak = std::max(peak, std::fabs(x));
        sum2 += x * x;
        sum += x;
    }
    const double n = (double)std::max<size_t>(1, pcm.size());
    int edge = pcm.empty() ? 0 : std::max(std::abs((int)pcm.front()), std::abs((int)pcm.back()));
    int full =
        (int)std::count_if(pcm.begin(), pcm.end(), [](int16_t s) { return s >= 32767 || s <= -32767; });
    return {
        GainToDb(peak), GainToDb(std::sqrt(sum2 / n)), sum / n, pcm.size() / (double)SAMPLE_RATE, edge, full};
}

void WriteWav(const fs::path& path, const std::vector<int16_t>& pcm) {
    fs::create_directories(path.parent_path());
    std::ofstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot write " + path.string());
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) f.put((char)((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        f.put((char)(v & 0xff));
        f.put((char)(v >> 8));
    };
    const uint32_t bytes = (uint32_t)(pcm.size() * 2);
    f.write("RIFF", 4);
    u32(36 + bytes);
    f.write("WAVE", 4);
    f.write("fmt ", 4);
    u32(16);
    u16(1);
    u16(1);
    u32(SAMPLE_RATE);
    u32(SAMPLE_RATE * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    for (int16_t s : pcm) u16((uint16_t)s);
}

// The samples of a 16-bit mono WAV as this tool writes it; empty when the file is not one.
std::vector<int16_t> ReadWav(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | (uint8_t)bytes[at + i];
        return v;
    };
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return {};
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = u32(at + 4);
        if (bytes.compare(at, 4, "data") == 0 && at + 8 + size <= bytes.size()) {
            std::vector<int16_t> pcm(size / 2);
            for (size_t i = 0; i < pcm.size(); ++i)
                pcm[i] = (int16_t)((uint8_t)bytes[at + 8 + 2 * i] | ((uint8_t)bytes[at + 9 + 2 * i] << 8));
            return pcm;
        }
        at += 8 + size + (size & 1);
    }
    return {};
}

// --check: the committed clip must be what the parameters make. A couple of units of slack
// absorb last-bit differences between maths libraries.
bool SameClip(const fs::path& path, const std::vector<int16_t>& pcm) {
    const auto disk = ReadWav(path);
    if (disk.size() != pcm.size()) return false;
    for (size_t i = 0; i < pcm.size(); ++i)
        if (std::abs(disk[i] - pcm[i]) > 2) return false;
    return true;
}

// Scales to the loudness target but never above the peak ceiling, then quantises.
// Clips (edges = true) also lose the DC that saturation leaves and get short fades; the music
// loop keeps its samples so the seam stays intact.
std::vector<int16_t> Finish(std::vector<double> x, double rmsTarget, double peakCeiling, double drive,
                            bool edges) {
    double peak = 0, sum2 = 0;
    if (drive > 0) {
        // soft saturation lifts short, spiky sounds into the band without hard clipping
        for (double s : x) peak = std::max(peak, std::fabs(s));
        const double g = DbToGain(drive) / std::max(peak, 1e-9);
        const double norm = std::tanh(DbToGain(drive));
        for (double& s : x) s = std::tanh(s * g) / norm;
        peak = 0;
    }
    if (edges) {
        // what DC the blocker leaves in a short clip goes too, taken out along a Hann window so the
        // ends stay at zero
        double sum = 0, wsum = 0;
        std::vector<double> w(x.size());
        for (size_t i = 0; i < x.size(); ++i) {
            w[i] = 0.5 - 0.5 * std::cos(2 * PI * (double)i / (double)(x.size() - 1));
            sum += x[i];
            wsum += w[i];
        }
        for (size_t i = 0; i < x.size(); ++i) x[i] -= sum / wsum * w[i];
        const size_t fadeIn = std::min(x.size() / 4, (size_t)(0.001 * SAMPLE_RATE));
        const size_t fadeOut = std::min(x.size() / 4, (size_t)(0.006 * SAMPLE_RATE));
        for (size_t i = 0; i < fadeIn; ++i) x[i] *= (double)i / fadeIn;
        for (size_t i = 0; i < fadeOut; ++i) x[x.size() - 1 - i] *= (double)i / fadeOut;
    }
    for (double s : x) {
        if (!std::isfinite(s)) throw std::runtime_error("a voice produced a non-finite sample");
        peak = std::max(peak, std::fabs(s));
        sum2 += s * s;
    }
    const double rms = std::sqrt(sum2 / std::max<size_t>(1, x.size()));
    double g = rms > 0 ? DbToGain(rmsTarget) / rms : 0;
    // leave room for rounding so the written peak stays under the ceiling
    const double ceiling = DbToGain(peakCeiling) * 0.995;
    if (peak * g > ceiling) g = ceiling / peak;
    std::vector<int16_t> pcm(x.size());
    for (size_t i = 0; i < x.size(); ++i)
        pcm[i] = (int16_t)std::clamp(std::lround(x[i] * g * 32767.0), -32767L, 32767L);
    return pcm;
}

std::vector<double> RenderClip(const json& clip, uint64_t seed) {
    double len = clip.value("len", 0.0);
    if (len <= 0) {
        for (const json& v : clip.at("voices")) {
            double end = v.value("t", 0.0) + v.at("dur").get<double>();
            if (v.contains("rep")) end += v["rep"].value("dt", 0.0) * (v["rep"].value("n", 1) - 1);
            len = std::max(len, end);
        }
        len += 0.01;
    }
    std::vector<double> x((size_t)std::lround(len * SAMPLE_RATE), 0.0);
    for (const json& v : clip.at("voices")) RenderVoiceWithRepeats(v, x, 0.0, false, seed);
    // DC blocker (about 20 Hz), then short fades so no clip starts or stops with a click
    double prevIn = 0, prevOut = 0;
    const double R = 1.0 - 2 * PI * 20.0 / SAMPLE_RATE;
    for (double& s : x) {
        double y = s - prevIn + R * prevOut;
        prevIn = s;
        prevOut = y;
        s = y;
    }
    return x;
}

// The music loop: chords, bass, an arpeggio and a melody on a fixed beat grid, all rendered
// with wrap-around so the last bar flows into the first.
std::vector<double> RenderMusic(const json& m) {
    const double bpm = m.at("bpm").get<double>();
    const int bars = m.at("bars").get<int>();
    const double beat = 60.0 / bpm;
    const double loopSec = bars * 4 * beat;
    std::vector<double> x((size_t)std::lround(loopSec * SAMPLE_RATE), 0.0);
    const auto& chords = m.at("chords");
    const int barsPerChord = m.value("bars_per_chord", 2);
    uint64_t seed = 1000;
    auto play = [&](json voice, double startBeat, double f, double lenBeats) {
        voice["f"] = f;
        if (voice.contains("f2ratio")) voice["f2"] = f * voice["f2ratio"].get<double>();
        voice["dur"] = lenBeats * beat + voice.value("tail", 0.0);
        RenderVoice(voice, x, startBeat * beat * SAMPLE_RATE, true, seed++);
    };
    for (int bar = 0; bar < bars; ++bar) {
        const json& chord = chords.at((size_t)(bar / barsPerChord) % chords.size());
        const double b0 = bar * 4.0;
        if (bar % barsPerChord == 0)
            for (const json& note : chord.at("pad"))
                for (const json& layer : m.at("pad"))
                    play(layer, b0, NoteToHz(note.get<std::string>()), 4.0 * barsPerChord);
        const double root = NoteToHz(chord.at("bass").get<std::string>());
        for (const json& hit : m.at("bass_pattern"))
            play(m.at("bass"), b0 + hit[0].get<double>(), root * hit[1].get<double>(), hit[2].get<double>());
        const auto& arp = chord.at("arp");
        const auto& pattern = m.at("arp_pattern");
        for (size_t i = 0; i < pattern.size(); ++i) {
            int which = pattern[i].get<int>();
            if (which < 0) continue;
            play(m.at("arp"), b0 + i * 0.5, NoteToHz(arp.at((size_t)which % arp.size()).get<std::string>()),
                 0.5);
        }
    }
    for (const json& n : m.at("melody"))
        play(m.at("lead"), n[0].get<double>(), NoteToHz(n[1].get<std::string>()), n[2].get<double>());
    if (m.contains("shaker"))
        for (int b = 0; b < bars * 8; ++b)
            if (b % 2 == 1) {
                json v = m["shaker"];
                v["dur"] = v.value("dur", 0.08);
                v["seed"] = b;
                RenderVoice(v, x, b * 0.5 * beat * SAMPLE_RATE, true, seed);
            }
    // remove the mean (a filter would leave a seam at the loop point)
    double mean = 0;
    for (double s : x) mean += s;
    mean /= (double)x.size();
    for (double& s : x) s -= mean;
    return x;
}

struct Row {
    std::string name, path, desc;
    Stats st;
    double lo, hi;
    bool music, silent;
};

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc == 4 && std::string(argv[1]) == "--check";
    if (argc != 3 && !check) {
        std::cerr << "usage: brixel-synth [--check] clips.json out-dir\n"
                     "  --check: render in memory and compare with the clips in out-dir\n";
        return 2;
    }
    if (check) ++argv;
    int stale = 0;
    auto emit = [&](const fs::path& path, const std::vector<int16_t>& pcm) {
        if (!check) return WriteWav(path, pcm);
        if (!SameClip(path, pcm)) {
            ++stale;
            std::fprintf(stderr, "differs from its parameters: %s\n", path.string().c_str());
        }
    };
    try {
        std::ifstream in(argv[1]);
        if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
        const json cfg = json::parse(in);
        const fs::path outDir = argv[2];
        const json& band = cfg.at("effects_band");
        const json& mband = cfg.at("music_band");
        const double ceiling = cfg.at("peak_ceiling_db").get<double>();
        std::vector<Row> rows;
        std::string seamNote;
        uint64_t seed = 1;
        for (const json& clip : cfg.at("clips")) {
            const std::string name = clip.at("name").get<std::string>();
            const std::string folder = clip.value("folder", std::string());
            const fs::path rel =
                folder.empty() ? fs::path(name + ".wav") : fs::path(folder) / (name + ".wav");
            std::vector<int16_t> pcm;
            bool silent = clip.value("silent", false);
            if (silent) {
                pcm.assign((size_t)(clip.value("len", 0.05) * SAMPLE_RATE), 0);
            } else {
                pcm = Finish(RenderClip(clip, seed), clip.value("rms", -16.0), ceiling,
                             clip.value("drive", 0.0), true);
            }
            seed += 7919;
            emit(outDir / rel, pcm);
            rows.push_back({name, rel.generic_string(), clip.value("desc", std::string()), Measure(pcm),
                            band.at("rms_min"), band.at("rms_max"), false, silent});
        }
        {
            const json& m = cfg.at("music");
            const std::string name = m.at("name").get<std::string>();
            const std::string folder = m.value("folder", std::string());
            const fs::path rel =
                folder.empty() ? fs::path(name + ".wav") : fs::path(folder) / (name + ".wav");
            auto pcm = Finish(RenderMusic(m), m.value("rms", -20.0), ceiling, 0.0, false);
            emit(outDir / rel, pcm);
            Stats st = Measure(pcm);
            rows.push_back({name, rel.generic_string(), m.value("desc", std::string()), st,
                            mband.at("rms_min"), mband.at("rms_max"), true, false});
            // seam check: the jump from the last sample to the first must look like any
            // other step of the waveform
            double maxStep = 0, sumStep = 0;
            for (size_t i = 1; i < pcm.size(); ++i) {
                double s = std::abs(pcm[i] - pcm[i - 1]);
                maxStep = std::max(maxStep, s);
                sumStep += s;
            }
            const double seam = std::abs(pcm.front() - pcm.back());
            char note[200];
            std::snprintf(note, sizeof note,
                          "music loop %.2f s, seam step %.0f, mean step %.1f, max step %.0f\n", st.seconds,
                          seam, sumStep / (double)(pcm.size() - 1), maxStep);
            seamNote = note;
            std::fputs(note, stdout);
            if (seam > maxStep) {
                std::cerr << "music loop seam is a discontinuity\n";
                return 1;
            }
        }
        int bad = 0;
        std::ostringstream md;
        md << "# Sounds\n\n"
           << "Generated by `brixel-synth tools/sound/clips.json assets/audio` (built with the "
              "project; `cmake --build build --target sounds` reruns it). Do not edit the WAV "
              "files by hand: change `tools/sound/clips.json` and regenerate.\n\n"
           << "All clips are 16-bit mono 44.1 kHz WAV, named exactly like their sound id, in the "
              "folder under `audio/` where the clip lookup finds them.\n\n"
           << "Loudness band: effects RMS " << band.at("rms_min").get<double>() << " .. "
           << band.at("rms_max").get<double>() << " dBFS, music RMS " << mband.at("rms_min").get<double>()
           << " .. " << mband.at("rms_max").get<double>() << " dBFS, every peak at or below " << ceiling
           << " dBFS. RMS is taken over the whole clip. `NONE` is the id for no sound and is "
              "silent on purpose.\n\n"
           << "Checked for every clip by the tool: peak and RMS in the band, DC below 0.002 of full "
              "scale, no sample at the 16-bit limit, and (except for the music loop) first and last "
              "sample within 8 sample units of zero, so no clip starts or stops with a click. The "
              "music loop is checked instead for its seam: the step from its last sample to its "
              "first must be no larger than the largest step inside the loop.\n\n"
           << "| Clip | Sound | File | Length s | Peak dBFS | RMS dBFS | DC | Edge | Full scale |\n"
              "|---|---|---|---|---|---|---|---|---|\n";
        for (const Row& r : rows) {
            char line[512];
            std::snprintf(line, sizeof line, "| `%s` | %s | `%s` | %.2f | %.1f | %.1f | %.5f | %d | %d |\n",
                          r.name.c_str(), r.desc.c_str(), r.path.c_str(), r.st.seconds,
                          r.silent ? -INFINITY : r.st.peakDb, r.silent ? -INFINITY : r.st.rmsDb, r.st.dc,
                          r.st.edge, r.st.fullScale);
            md << line;
            if (r.silent) continue;
            const bool ok = r.st.peakDb <= ceiling + 1e-9 && r.st.rmsDb >= r.lo && r.st.rmsDb <= r.hi &&
                            std::fabs(r.st.dc) < 0.002 && r.st.fullScale == 0 && (r.music || r.st.edge <= 8);
            if (!ok) {
                ++bad;
                std::fprintf(stderr, "out of band: %s peak %.1f rms %.1f dc %.5f edge %d full %d\n",
                             r.name.c_str(), r.st.peakDb, r.st.rmsDb, r.st.dc, r.st.edge, r.st.fullScale);
            }
        }
        md << "\nMeasured " << seamNote << "(steps in sample units).\n";
        if (check) {
            std::printf("%zu clips checked in %s, %d out of band, %d stale\n", rows.size(),
                        outDir.string().c_str(), bad, stale);
            return bad || stale ? 1 : 0;
        }
        std::ofstream(outDir / "SOUNDS.md") << md.str();
        std::printf("%zu clips written to %s, %d out of band\n", rows.size(), outDir.string().c_str(), bad);
        return bad ? 1 : 0;
    } catch (const std::exception& e) {
        std::cerr << "brixel-synth: " << e.what() << "\n";
        return 1;
    }
}
