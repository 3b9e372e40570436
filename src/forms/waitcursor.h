// The hourglass while the database or the report engine works, restored however the work ends.
#pragma once

namespace forms
{

class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace forms
