#include "recordingmessages.h"
