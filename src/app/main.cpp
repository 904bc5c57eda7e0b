#include "app/startup.h"
#include "app/velmora_application.h"

int main(int argc, char** argv) {
    VelmoraApplication app(argc, argv);
    return run_velmora(app);
}
