// The page's program: KOSMORA in a browser tab (scripts/web.sh builds it).
#include "platform/frontend/web/web_frontend.h"
#include "shell/program.h"

int main() {
  return kos::RunPage(kos::StartProgram);
}
