// The fund watch tool: claims its watch list (a second copy on the same list
// says so and ends), creates the main window centred with all its controls,
// shows it (its created event runs the start-up handler) and runs the message
// loop until the window is closed. The program-wide objects (the colour
// store) are statics, released at exit. Nothing is read or saved here; the
// endpoint hosts and the clock are the ones this executable was built with.
#include "app/event_table.h"
#include "app/main_window.h"
#include "app/program_endpoints.h"
#include "app/watch_list_claim.h"
#include "platform/application.h"

int main() {
  platform::Application application;
  WatchListClaim claim;
  if (!claim.take()) return 1;
  MainWindow main_window;
  wire_events(main_window, program_endpoints(), event_table(), program_clock());
  main_window.window.show();
  return application.run();
}
