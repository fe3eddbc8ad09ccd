#pragma once
// A virtual function of the program's own: our code calls its overrides.
namespace model {

class Model {
public:
    virtual ~Model() = default;
    virtual void Open() = 0;
};

} // namespace model
