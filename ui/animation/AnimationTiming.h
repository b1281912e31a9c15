#pragma once

// Tick interval of the frame-counted animations (radial menu, hint fade, ribbon tab slide, file
// menu). Their step counts were tuned against a timer that fired about every 15 ms, however
// short the interval asked for, so 15 ms keeps each animation at its designed duration.
inline constexpr int FastAnimationInterval = 15;
