// The running match's frame function (Token 10).
#pragma once

void FrameMatch();
