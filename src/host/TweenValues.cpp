// The value side of tweens: reading the start, turning eased progress into a value (plain,
// jump, path, shake) and writing it to the target.
#include <algorithm>
#include <cmath>

#include "host/Object.h"
#include "host/Tween.h"
#include "host/TweenCore.h"

namespace host {
namespace {
using Access = TweenCore::Access;
using Plugin = TweenCore::Plugin;

// Samples per path segment used to measure a curved path, so it is followed at an even speed.
constexpr int CURVE_SAMPLES = 12;

// The accesses for which `axisMask` has a meaning; Write ignores it for the rest.
bool IsTransformVec3(Access a) {
    return a == Access::Position || a == Access::LocalPosition || a == Access::LocalScale;
}

// Unused components are zero, and an empty getter reads as the default value. The transform,
// fadeable and colorable are used unchecked, so the caller must know that the target lives.
TweenValue Read(const TweenCore& t) {
    switch (t.access) {
        case Access::Position:
            return TweenValue::Of(t.transform->position());
        case Access::LocalPosition:
            return TweenValue::Of(t.transform->localPosition);
        case Access::LocalScale:
            return TweenValue::Of(t.transform->localScale);
        case Access::Rotation:
            return TweenValue::Of(t.transform->rotation());
        case Access::LocalRotation:
            return TweenValue::Of(t.transform->localRotation);
        case Access::Float:
            return TweenValue::Of(t.getFloat ? t.getFloat() : 0.0f);
        case Access::Int:
            return TweenValue::Of(t.getInt ? float(t.getInt()) : 0.0f);
        case Access::Vec3:
            return TweenValue::Of(t.getVec3 ? t.getVec3() : Vec3{});
        case Access::Color:
            return TweenValue::Of(t.getColor ? t.getColor() : Color{});
        case Access::Alpha:
            return TweenValue::Of(t.fadeable->GetAlpha());
        case Access::Colorable:
            return TweenValue::Of(t.colorable->GetColor());
        case Access::None:
            break;
    }
    return {};
}

void Write(TweenCore& t, TweenValue v) {
    if (t.snapping)
        for (float& f : v.v) f = std::round(f);
    // Comes after the snapping, so the axes taken over from the target are written back as they
    // were, not rounded. With mask 0b001, x is new and y and z are read just before the write.
    if (IsTransformVec3(t.access) && t.axisMask != 0b111) {
        // A single-axis tween leaves the other axes to whoever else moves them.
        const TweenValue cur = Read(t);
        for (int i = 0; i < 3; ++i)
            if (!(t.axisMask & (1 << i))) v.v[i] = cur.v[i];
    }
    switch (t.access) {
        case Access::Position:
            t.transform->SetPosition(v.AsVec3());
            break;
        case Access::LocalPosition:
            t.transform->localPosition = v.AsVec3();
            break;
        case Access::LocalScale:
            t.transform->localScale = v.AsVec3();
            break;
        case Access::Rotation:
            t.transform->SetRotation(v.v[0]);
            break;
        case Access::LocalRotation:
            t.transform->localRotation = v.v[0];
            break;
        case Access::Float:
            if (t.setFloat) t.setFloat(v.v[0]);
            break;
        case Access::Int:
            // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
            if (t.setInt) t.setInt(int(std::lround(v.v[0])));
            break;
        case Access::Vec3:
            if (t.setVec3) t.setVec3(v.AsVec3());
            break;
        case Access::Color:
            if (t.setColor) t.setColor(v.AsColor());
            break;
        case Access::Alpha:
            t.fadeable->SetAlpha(v.v[0]);
            break;
        case Access::Colorable:
            t.colorable->SetColor(v.AsColor());
            break;
        case Access::None:
            break;
    }
}

// Brings an angle into the range above -180 up to and including 180: 270 gives -90, and -180 gives
// 180.
float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

// Passes through p1 at u = 0 and p2 at u = 1; p0 and p3 only shape the bend.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u) {
    const float u2 = u * u, u3 = u2 * u;
    return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * u3) *
           0.5f;
}

// One sample measures a straight segment exactly.
int SamplesPerSegment(const TweenCore& t) {
    return t.pathType == PathType::Linear ? 1 : CURVE_SAMPLES;
}

// Point at segment parameter s (segment index plus fraction).
Vec3 PathAt(const TweenCore& t, float s) {
    const int segments = int(t.points.size()) - 1;
    // Needs at least two points. The clamp puts the very end into the last segment: with 3
    // segments, s = 3 gives i = 2 and u = 1, not a read beyond the points.
    const int i = std::clamp(int(std::floor(s)), 0, segments - 1);
    const float u = std::clamp(s - float(i), 0.0f, 1.0f);
    const auto& p = t.points;
    if (t.pathType == PathType::Linear) return mathf::Lerp(p[i], p[i + 1], u);
    // The first and last segments lack an outer neighbour, so the end point itself is used twice.
    return CatmullRom(p[std::max(i - 1, 0)], p[i], p[i + 1], p[std::min(i + 2, segments)], u);
}

// Entry k holds the distance covered at segment parameter k / per, which FollowPath inverts. Two
// curved segments give 25 entries; a lone point gives just the 0.
void MeasurePath(TweenCore& t) {
    const int per = SamplesPerSegment(t);
    const int segments = int(t.points.size()) - 1;
    t.lengths.clear();
    t.lengths.push_back(0);
    Vec3 prev = t.points[0];
    for (int k = 1; k <= segments * per; ++k) {
        const Vec3 p = PathAt(t, float(k) / float(per));
        t.lengths.push_back(t.lengths.back() + Vec3::Distance(prev, p));
        prev = p;
    }
}

Vec3 FollowPath(const TweenCore& t, float e) {
    if (t.points.size() < 2) return t.points.empty() ? Vec3{} : t.points[0];
    const float total = t.lengths.back();
    // All samples coincide, so there is no distance to divide up.
    if (total <= 0) return e >= 1 ? t.points.back() : t.points.front();
    // Progress is turned into distance, which evens out the speed. For straight segments with
    // lengths {0, 3, 4}, e = 0.5 means distance 2, so k = 0, the fraction is 2/3 and the parameter
    // 0.67. The clamp stops an overshooting ease at the ends.
    const float dist = std::clamp(e, 0.0f, 1.0f) * total;
    const auto it = std::upper_bound(t.lengths.begin(), t.lengths.end(), dist);
    const int k = std::clamp(int(it - t.lengths.begin()) - 1, 0, int(t.lengths.size()) - 2);
    const float span = t.lengths[k + 1] - t.lengths[k];
    // Repeated points make a span of zero, which must not be divided by.
    const float frac = span > 0 ? (dist - t.lengths[k]) / span : 0.0f;
    return PathAt(t, (float(k) + frac) / float(SamplesPerSegment(t)));
}

Vec3 ShakeOffset(const TweenCore& t, float e) {
    const int n = int(t.offsets.size());
    if (n == 0) return {};
    // Each offset gets an equal share of the progress. With 4 offsets, e = 0.375 gives x = 1.5,
    // halfway from the first to the second; e = 1 gives k = 3 and lands on the closing zero.
    const float x = std::clamp(e, 0.0f, 1.0f) * float(n);
    const int k = std::min(int(x), n - 1);
    const Vec3 from = k == 0 ? Vec3{} : t.offsets[k - 1];
    return mathf::Lerp(from, t.offsets[k], x - float(k));
}
}  // namespace

void TweenManager::MakeShake(TweenCore& t) {
    // `vibrato` counts offsets per second: 10 over 0.5 s gives 5, four swings and the return. The
    // minimum of 2 leaves room for one swing and keeps the n - 1 below from being zero.
    const int n = std::max(2, int(float(t.shake.vibrato) * t.duration));
    const float randomness = std::clamp(t.shake.randomness, 0.0f, 180.0f);
    float angle = random_.Value() * 360.0f;
    t.offsets.clear();
    for (int i = 0; i < n - 1; ++i) {
        // Each shake heads roughly back the way the last one came, turned by up to `randomness`.
        if (i > 0) angle += 180.0f + (random_.Value() * 2 - 1) * randomness;
        // With n = 5 the swings are scaled by 1, 0.75, 0.5 and 0.25.
        const float k = t.shake.fadeOut ? 1.0f - float(i) / float(n - 1) : 1.0f;
        const float rad = angle * DEG_TO_RAD;
        const Vec3& s = t.shakeStrength;
        t.offsets.push_back(Vec3{std::cos(rad) * s.x, std::sin(rad) * s.y, (random_.Value() * 2 - 1) * s.z} *
                            k);
    }
    t.offsets.push_back(Vec3{});  // and home again
}

bool TweenManager::Capture(TweenCore& t) {
    // Must come first, as Read follows the raw target pointers.
    if (!TargetAlive(t)) return false;
    if (!t.fromSet) t.start = Read(t);
    const bool rotation = t.access == Access::Rotation || t.access == Access::LocalRotation;
    switch (t.plugin) {
        case Plugin::Plain:
        case Plugin::Jump:
            // Changes `end` itself, so running Capture again on the same tween would add the start
            // a second time.
            if (t.relative)
                for (int i = 0; i < 4; ++i) t.end.v[i] += t.start.v[i];
            for (int i = 0; i < 4; ++i) t.change.v[i] = t.end.v[i] - t.start.v[i];
            // From 350 to 10 the plain change is -340; wrapped it is 20, so the angle runs on to
            // 370 instead of turning back.
            if (rotation && t.rotateMode == RotateMode::Shortest) t.change.v[0] = WrapDegrees(t.change.v[0]);
            break;
        case Plugin::Path: {
            const Vec3 origin = t.start.AsVec3();
            if (t.relative)
                for (size_t i = 1; i < t.points.size(); ++i) t.points[i] += origin;
            // The start has to be in place before measuring, because the first segment begins
            // there. The loop above skips this entry for the same reason: it is only a filler
            // until now.
            t.points[0] = origin;
            MeasurePath(t);
            break;
        }
        case Plugin::Shake:
            MakeShake(t);
            break;
    }
    return true;
}

TweenManager::Status TweenManager::Apply(TweenCore& t, float e) {
    // A sequence has no value of its own to write.
    if (t.IsSequence()) return Status::Ok;
    if (!TargetAlive(t)) return Status::Dead;
    TweenValue v;
    switch (t.plugin) {
        case Plugin::Plain:
            // `e` is not clamped, so an overshooting ease carries the value past the end and back.
            for (int i = 0; i < 4; ++i) v.v[i] = t.start.v[i] + t.change.v[i] * e;
            break;
        case Plugin::Jump: {
            for (int i = 0; i < 4; ++i) v.v[i] = t.start.v[i] + t.change.v[i] * e;
            // Each jump is a parabola of height `jumpPower` over its share of the way.
            const float f = std::clamp(e, 0.0f, 1.0f) * float(t.jumps);
            // With 2 jumps, e = 0.25 gives f = 0.5 and 4 * 0.5 * 0.5 = 1, the full height; at e =
            // 0.5 and e = 1 the arc is back at zero. Only y gets the arc, on top of the straight
            // way.
            const float frac = f >= float(t.jumps) ? 0.0f : f - std::floor(f);
            v.v[1] += t.jumpPower * 4 * frac * (1 - frac);
            break;
        }
        case Plugin::Path:
            v = TweenValue::Of(FollowPath(t, e));
            break;
        case Plugin::Shake: {
            const Vec3 o = ShakeOffset(t, e);
            // Offsets are added to the captured start and not to the current value, so they do not
            // pile up from frame to frame.
            v = t.start;
            v.v[0] += o.x, v.v[1] += o.y, v.v[2] += o.z;
            break;
        }
    }
    Write(t, v);
    return Status::Ok;
}

// Used by `TweenHandle::From`: shows the start value at once.
void WriteTweenValue(TweenCore& t, const TweenValue& v) {
    // Does not check the target; the caller has to do so first, as SetFrom does.
    Write(t, v);
}

}  // namespace host
