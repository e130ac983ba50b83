/* The least an Emscripten page of the browser game's kind does: a canvas
   filled once from C through Asyncify's wait, then asleep. tests/web/
   measure.mjs builds it with the game's link flags and measures the two
   pages side by side. */
#include <emscripten.h>

int main(void) {
  EM_ASM({
    var context = document.getElementById('screen').getContext('2d');
    context.fillStyle = '#0042ef';
    context.fillRect(0, 0, 240, 320);
    Module['tirvoFirstFrame'] = performance.now();
    Module['tirvoFrames'] = 1;
  });
  for (;;) emscripten_sleep(1000000);
  return 0;
}
