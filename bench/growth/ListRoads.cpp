// The lists: a list box, a sorted list box, a check list box and combo boxes
// (sorted too, and the grid's own combo) on the window filled one item at a
// time, as the windows fill theirs, then painted; a list box and a combo box
// given items at their top and emptied from their top (a check list box
// too), one item a call; a sorted string list filled and emptied from its
// middle; the Open Configuration
// dialog shown over a folder of n configurations; and the languages Options
// lists from n language files.

#include "Growth.h"

#include <QDir>

#include "controls/EsgCombo.h"
#include "platform/Form.h"
#include "platform/StdControls.h"
#include "platform/StringList.h"
#include "shell/UComon.h"
#include "shell/ULanguage.h"
#include "shell/UOpenConf.h"

namespace growth {

namespace {

template <class TList>
std::shared_ptr<TList> NewList()
{
    return NewShown<TList>(300, 400);
}

// Item texts in an order that is not the sorted one, so that a sorted list
// puts each anywhere.
QString Item(Integer I, Integer N)
{
    return QStringLiteral("Item %1").arg((I * 7919) % N, 8, 10, QLatin1Char('0'));
}

template <class TList>
TStep FillRoad(const char* Road, Integer N, bool Sorted)
{
    auto l = NewList<TList>();
    return TStep([l, N, Sorted, Road] {
        l->Clear();
        l->SetSorted(Sorted);
        for (Integer i = 0; i < N; ++i)
            l->Items()->Add(Item(i, N));
        l->SetItemIndex(N / 2);
        Render();
        Require(l->Items()->Count() == N, Road, "every item is in the list");
        Require(!Sorted || l->Items()->Strings(0) <= l->Items()->Strings(N - 1), Road, "the list is sorted");
    });
}

// n items put in at the top of the list one at a time, or taken from its
// top one at a time.
template <class TList>
TStep TopRoad(const char* Road, Integer N, bool Insert)
{
    auto l = NewList<TList>();
    return TStep([l, N, Insert, Road] {
        l->Clear();
        if (Insert) {
            for (Integer i = 0; i < N; ++i)
                l->Items()->Insert(0, Item(i, N));
            l->SetItemIndex(N / 2);
        } else {
            l->Items()->BeginUpdate();
            for (Integer i = 0; i < N; ++i)
                l->Items()->Add(Item(i, N));
            l->Items()->EndUpdate();
            l->SetItemIndex(0);
            Render();
            for (Integer i = 0; i < N - 1; ++i)
                l->Items()->Delete(0);
        }
        Render();
        Require(l->Items()->Count() == (Insert ? N : 1) && l->ItemIndex() == (Insert ? N / 2 : 0), Road,
                "the items and the choice are where the calls put them");
    });
}

const bool lists = Register({"list-fill-listbox", 2000, 500, 1 << 20, [](Integer n) {
    return FillRoad<TListBox>("list-fill-listbox", n, false);
}}) && Register({"list-fill-listbox-sorted", 2000, 500, 1 << 18, [](Integer n) {
    return FillRoad<TListBox>("list-fill-listbox-sorted", n, true);
}}) && Register({"list-fill-checklistbox", 2000, 500, 1 << 20, [](Integer n) {
    return FillRoad<TCheckListBox>("list-fill-checklistbox", n, false);
}}) && Register({"list-fill-combobox", 2000, 500, 1 << 20, [](Integer n) {
    return FillRoad<TComboBox>("list-fill-combobox", n, false);
}}) && Register({"list-fill-combobox-sorted", 2000, 500, 1 << 18, [](Integer n) {
    return FillRoad<TComboBox>("list-fill-combobox-sorted", n, true);
}}) && Register({"list-fill-esgcombo-sorted", 2000, 500, 1 << 18, [](Integer n) {
    return FillRoad<TEsgComboBox>("list-fill-esgcombo-sorted", n, true);
}}) && Register({"list-listbox-insert-top", 2000, 500, 1 << 18, [](Integer n) {
    return TopRoad<TListBox>("list-listbox-insert-top", n, true);
}}) && Register({"list-listbox-delete-top", 2000, 500, 1 << 18, [](Integer n) {
    return TopRoad<TListBox>("list-listbox-delete-top", n, false);
}}) && Register({"list-combobox-insert-top", 2000, 500, 1 << 18, [](Integer n) {
    return TopRoad<TComboBox>("list-combobox-insert-top", n, true);
}}) && Register({"list-combobox-delete-top", 2000, 500, 1 << 18, [](Integer n) {
    return TopRoad<TComboBox>("list-combobox-delete-top", n, false);
}}) && Register({"list-checklistbox-delete-top", 2000, 500, 1 << 18, [](Integer n) {
    return TopRoad<TCheckListBox>("list-checklistbox-delete-top", n, false);
}}) && Register({"list-stringlist-sorted", 2000, 500, 1 << 20, [](Integer n) {
    // A sorted string list filled, then emptied from its middle.
    auto l = std::make_shared<TStringList>();
    return TStep([l, n] {
        l->Clear();
        l->SetSorted(true);
        for (Integer i = 0; i < n; ++i)
            l->Add(Item(i, n));
        Integer at = -1;
        const bool found = l->Find(Item(0, n), at);
        while (l->Count() > 1)
            l->Delete(l->Count() / 2);
        Require(found && at == 0 && l->Count() == 1, "list-stringlist-sorted", "the items are found in order");
    });
}}) && Register({"list-fill-open-configuration", 500, 200, 1 << 16, [](Integer n) {
    // n configuration folders; the dialog lists and shows them when shown.
    const QString projects = Folder() + QStringLiteral("/PROJECTS-%1").arg(n);
    for (Integer i = 0; i < n; ++i)
        QDir().mkpath(projects + QStringLiteral("/Conf%1").arg(i, 6, 10, QLatin1Char('0')));
    auto dlg = std::make_shared<TFOpenConf>(nullptr);
    return TStep([dlg, projects, n] {
        Projects_Folder = projects;
        Project_Folder.clear();
        dlg->Show();
        Settle();
        dlg->Hide();
        Require(dlg->ListBox1->Count() == n && dlg->ListBox1->ItemIndex() == 0, "list-fill-open-configuration",
                "every configuration is listed, the first chosen");
    });
}}) && Register({"list-languages", 1000, 200, 1 << 16, [](Integer n) {
    // n language files in the program's folder, half of them also in the
    // user's own in another letter case: Options lists each language once.
    const QString program = Folder() + QStringLiteral("/LANGUAGE-%1").arg(n);
    const QString user = Folder() + QStringLiteral("/USER-LANGUAGE-%1").arg(n);
    QDir().mkpath(program);
    QDir().mkpath(user);
    for (Integer i = 0; i < n; ++i) {
        const QString name = QStringLiteral("Language%1.lng").arg(i, 6, 10, QLatin1Char('0'));
        WriteFile(program + u'/' + name, "STR0 = x\r\n");
        if (i % 2 == 0)
            WriteFile(user + u'/' + name.toUpper(), "STR0 = y\r\n");
    }
    return TStep([program, user, n] {
        Language_Folder = program;
        User_Language_Folder = user;
        Require(Listed_Language_Files().size() == n, "list-languages", "every language is listed once");
    });
}});

} // namespace

} // namespace growth
