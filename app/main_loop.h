// The task machine: one step per call, whenever the message loop is idle.
#pragma once

void MainLoop();
