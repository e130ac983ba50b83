# Game code sees platform/include and nothing of the platform's insides. Run
# with cmake -P:
#   COMPILER  the C++ compiler
#   INCLUDES  the game target's include folders, separated by |
#   WORK      a folder of the build tree for the probe files
# A game file that includes only the platform's interface and the game's own
# headers must compile with the game's flags, so that the files below fail
# for the header they name and not for flags that are broken. Each of those
# includes one header of the core or of a backend and must not compile.
string(REPLACE "|" ";" include_dirs "${INCLUDES}")
set(flags -std=c++20 -fsyntax-only)
foreach(dir IN LISTS include_dirs)
  list(APPEND flags "-I${dir}")
endforeach()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(compile name text result_var output_var)
  file(WRITE "${WORK}/${name}.cpp" "${text}")
  execute_process(COMMAND ${COMPILER} ${flags} "${WORK}/${name}.cpp"
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(${result_var} "${result}" PARENT_SCOPE)
  set(${output_var} "${out}" PARENT_SCOPE)
endfunction()

compile(allowed [=[
#include "engine/game_state.h"
#include "platform/include/clipboard.h"
#include "platform/include/dialogs.h"
#include "platform/include/drawing.h"
#include "platform/include/file.h"
#include "platform/include/resources.h"
#include "platform/include/shell.h"
#include "platform/include/sound.h"
#include "platform/include/speech.h"
#include "platform/include/text.h"
#include "platform/include/timer.h"
#include "platform/include/types.h"
#include "platform/include/window.h"
#include "shell/main_window.h"
int Probe() { return 0; }
]=] result out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "A game file with only allowed headers does not compile:\n${out}")
endif()

set(refused
  platform/core/backend.h
  platform/core/system.h
  platform/core/drawing/gdi.h
  platform/sdl/desktop_window.h
  platform/sdl/icon_images.h
  platform/headless/driver.h)
set(index 0)
foreach(header IN LISTS refused)
  math(EXPR index "${index} + 1")
  compile(refused${index} "#include \"engine/game_state.h\"\n#include \"${header}\"\nint Probe() { return 0; }\n" result out)
  if(result EQUAL 0)
    message(FATAL_ERROR "A game file that includes ${header} compiles: game code can reach the platform's insides")
  endif()
  string(FIND "${out}" "${header}: No such file" missing)
  if(missing EQUAL -1)
    message(FATAL_ERROR "A game file that includes ${header} fails for another reason:\n${out}")
  endif()
  message(STATUS "refused: ${header}")
endforeach()
