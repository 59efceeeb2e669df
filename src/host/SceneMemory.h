#pragma once
// What a scene leaves behind once the next one has taken over: the renderer's copies of its
// pictures and texts, the pictures and clips nobody holds any more, and the heap they freed.
namespace host {

// The next scene starts showing: what is drawn from here on is its own.
void BeginSceneMemory();
// Once the switch is over: frees the renderer copies not drawn since BeginSceneMemory (they
// are made again if drawn again), unloads what nobody holds and gives the freed heap back to
// the system. Logs what it freed and what is left.
void ReleaseSceneLeftovers();

}  // namespace host
