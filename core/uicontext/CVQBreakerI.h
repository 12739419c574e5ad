#pragma once
// Tells a long operation whether the user asked it to stop. Operations poll it between
// steps; the window implementation answers from the GUI side.

#include <memory>

class CVQBreakerI {
public:
    virtual ~CVQBreakerI() = default;
    virtual bool IsBroken() = 0;
};

using CVQBreakerPtr = std::shared_ptr<CVQBreakerI>;
