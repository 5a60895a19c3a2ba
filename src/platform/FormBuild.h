#pragma once
// Forms that put off making their controls until they are first shown. A
// form made while Defer_Form_Build(true) holds hands the control building of
// each constructor in its class chain to Form_Build_Step; the steps run in
// order, followed by the form's creation event, when the form is first
// shown, gets its window, is reached through a TFormVar, or
// Ensure_Form_Built is called. Other forms run each step at once.
//
// A form that is going is never made: once its owner has begun to free it
// (the application frees every window at the program's end, each marked
// going before the first is freed), what reaches it finds it as it stands.
// Making it then would only build controls over parts already freed.

#include <cstddef>
#include <functional>

class TCustomForm;
class TComponent;

void Defer_Form_Build(bool Value);
void Form_Build_Step(TCustomForm* Form, std::function<void()> Step);
void Ensure_Form_Built(TCustomForm* Form);
bool Form_Built(const TCustomForm* Form);
// Counts for checks of a program's run: forms made whole so far, and asks to
// make a form that was going (refused: nothing should reach a window through
// its building road then).
int Form_Builds_Made();
int Form_Builds_Refused();
// Every form on the screen made whole.
void Ensure_Forms_Built();

// Makes a form owned by Owner as the program's start makes every window
// after the main one: its controls and its creation event wait for its
// first show or first use.
template <class T>
T* Create_Deferred_Form(TComponent* Owner)
{
    struct TDeferring {
        TDeferring() { Defer_Form_Build(true); }
        ~TDeferring() { Defer_Form_Build(false); }
    };
    T* form = nullptr;
    {
        const TDeferring deferring;
        form = new T(Owner);
    }
    form->AfterConstruction();
    return form;
}

// The variable by which the program reaches one of its windows. Whatever
// reaches the window through it (a call, a control filled before the show,
// a copy of the pointer) finds the window's controls made: code that fills
// a dialog before showing it must not meet a window still waiting for its
// first show. A comparison reads only the pointer and makes nothing, so a
// destructor that asks whether the variable names its own window builds no
// window at the program's end.
template <class T>
class TFormVar {
public:
    TFormVar() = default;
    TFormVar(const TFormVar&) = delete;
    TFormVar& operator=(const TFormVar&) = delete;
    TFormVar& operator=(T* Form)
    {
        FForm = Form;
        return *this;
    }

    T* operator->() const { return Built(); }
    operator T*() const { return Built(); }
    // The window as it stands, its controls perhaps still waiting: for
    // wiring plain fields at start-up without making them, and for
    // destructors and whatever else runs as the program ends.
    T* Unbuilt() const { return FForm; }

    template <class U>
        requires requires(T* Mine, U* Other) { Mine == Other; }
    friend bool operator==(const TFormVar& Var, U* Form)
    {
        return Var.FForm == Form;
    }
    friend bool operator==(const TFormVar& Var, std::nullptr_t) { return Var.FForm == nullptr; }

private:
    T* Built() const
    {
        if (FForm != nullptr)
            Ensure_Form_Built(FForm);
        return FForm;
    }

    T* FForm = nullptr;
};
