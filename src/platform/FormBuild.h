#pragma once
// Forms that put off making their controls until they are first shown. A
// form made while Defer_Form_Build(true) holds hands the control building of
// each constructor in its class chain to Form_Build_Step; the steps run in
// order, followed by the form's creation event, when the form is first
// shown, gets its window, or Ensure_Form_Built is called. Other forms run
// each step at once.

#include <functional>

class TCustomForm;

void Defer_Form_Build(bool Value);
void Form_Build_Step(TCustomForm* Form, std::function<void()> Step);
void Ensure_Form_Built(TCustomForm* Form);
bool Form_Built(const TCustomForm* Form);
// Every form on the screen made whole.
void Ensure_Forms_Built();
