"""Journeys through the program as a screen reader walks it over AT-SPI. Run by
ScreenReaderSession.sh, which gives them a display, a session bus and the accessibility bus."""

import base64
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from screen_reader import (DESKTOP_COORDS, Events, Program, children, find, find_all,  # noqa: E402
                           focused_node, role, showing, states, text_of, wait_for, walk)

GROCERIES = "# Groceries\n\n- milk\n- bread\n\nSee [Recipes](Recipes.md) and [[Agenda]].\n"
THREE_NOTES = {
    "Groceries.md": GROCERIES,
    "Recipes.md": "# Recipes\n\nsoup and bread\n",
    "Agenda.md": "Agenda\n\n- [x] call the bank\n- [ ] water the plants\n",
}


class Journey(unittest.TestCase):
    notes = THREE_NOTES
    extra_files = None

    def setUp(self):
        self.program = Program(self.notes, self.extra_files)
        self.addCleanup(self.program.close)

    def wait(self, what, check):
        try:
            return wait_for(what, check)
        except AssertionError as error:
            raise AssertionError(f"{error}\nthe tree:\n{self.program.tree()}") from None

    def listen(self, *kinds):
        events = Events(*kinds)
        self.addCleanup(events.close)
        return events

    def showing_named(self, role_name, name):
        return find(self.program.window, role_name, name, showing)

    def click(self, node):
        """A click in the middle of the node, where the screen reader says it is."""
        box = node.queryComponent().getExtents(DESKTOP_COORDS)
        subprocess.run(["xdotool", "mousemove", "--sync", str(box.x + box.width // 2), str(box.y + box.height // 2),
                        "click", "1"], check=True)

    def open_note(self, title):
        item = self.wait(f"{title} in the list", lambda: self.showing_named("list item", title))

        def is_open():
            return find(self.program.window, "text", "Title", lambda n: showing(n) and text_of(n) == title)
        # A click can come before the window takes clicks; it is given again until it took.
        for _ in range(10):
            self.click(item)
            try:
                return wait_for(f"{title} open", is_open, deadline=6)
            except AssertionError:
                pass
        return self.wait(f"{title} open", is_open)


class ProgramJourney(Journey):
    def test_the_window_and_its_notes_are_on_the_bus(self):
        self.assertEqual(self.program.app.name, "Pennwick")
        self.assertEqual(role(self.program.window), "frame")
        self.assertIsNotNone(self.showing_named("push button", "New Note"))
        notes = self.wait("the list of notes", lambda: self.showing_named("list", "Notes"))
        self.wait("three notes listed", lambda: len(find_all(notes, "list item")) == 3)


class BoardJourney(Journey):
    def board(self):
        # The list is named "Notes" too; the board is the one holding buttons.
        def found():
            return find(self.program.window, name="Notes", where=lambda n: showing(n) and role(n) != "list")
        return self.wait("the board", found)

    def cards(self, board):
        return [c for c in children(board) if role(c) == "push button"]

    def test_cards_are_named_buttons_and_the_focus_follows_the_keys(self):
        self.program.keys("ctrl+2")
        board = self.board()
        cards = self.wait("three cards", lambda: len(self.cards(board)) == 3 and self.cards(board))
        self.assertEqual({c.name for c in cards}, {"Groceries", "Recipes", "Agenda"})
        groceries = next(c for c in cards if c.name == "Groceries")
        self.assertIn("milk", groceries.description)
        for card in cards:
            self.assertTrue({"focusable", "selectable", "showing"} <= states(card), card.name)

        # The board has the keyboard: one card has the focus, and the arrows move it.
        self.wait("the board focused", lambda: "focused" in states(board) or focused_card())

        def focused_card():
            focused = [c for c in self.cards(board) if "focused" in states(c)]
            return focused[0].name if len(focused) == 1 else None

        first = self.wait("one focused card", focused_card)
        self.program.keys("Right")
        second = self.wait("the focus on the next card", lambda: focused_card() not in (None, first) and focused_card())
        self.assertNotEqual(first, second)

        # Space chooses the focused card as a click does.
        self.program.keys("space")
        chosen = self.wait("the focused card selected",
                           lambda: [c.name for c in self.cards(board) if "selected" in states(c)] == [second])
        self.assertTrue(chosen)
        # A card's action opens its note, as Return does.
        card = next(c for c in self.cards(board) if c.name == second)
        actions = card.queryAction()
        self.assertIn("Press", [actions.getName(i) for i in range(actions.nActions)])


# A one-pixel PNG, written without any image tool.
DOT = base64.b64decode("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==")


class ReaderJourney(Journey):
    notes = dict(THREE_NOTES, **{"Groceries.md": "# Groceries\n\n## Shop\n\n- milk\n- bread\n\n"
                                                  "- [x] call the bank\n- [ ] water the plants\n\n"
                                                  "See [Recipes](Recipes.md) and [[Agenda]].\n\n"
                                                  "![chart](Attachments/dot.png)\n\n```\nprint(1)\n```\n"})
    extra_files = {"Attachments/dot.png": DOT}

    def document(self):
        self.open_note("Groceries")
        self.program.keys("ctrl+e")
        return self.wait("the note as a document",
                         lambda: find(self.program.window, "document frame", "Note Text",
                                      lambda n: showing(n) and n.childCount > 1))

    def test_the_note_reads_as_a_document_of_its_blocks(self):
        document = self.document()
        blocks = self.wait("the blocks", lambda: [c for c in children(document) if role(c) != "filler"])
        read = [(role(b), b.name) for b in blocks]
        self.assertEqual(read[:2], [("heading", "Groceries"), ("heading", "Shop")])
        # The bridge carries no attributes of an element; the level is read from the description.
        self.assertEqual([b.description for b in blocks[:2]], ["Heading level 1", "Heading level 2"])
        self.assertEqual(blocks[2].description, "")
        self.assertIn(("list item", "milk"), read)
        self.assertIn(("list item", "bread"), read)
        self.assertIn(("image", "chart"), read)
        self.assertIn(("paragraph", "print(1)"), read)
        done = find(document, "check box", "call the bank")
        open_task = find(document, "check box", "water the plants")
        self.assertIn("checked", states(done))
        self.assertNotIn("checked", states(open_task))
        # The whole text stays readable at once, as before.
        self.assertIn("See Recipes and Agenda.", text_of(document))
        # The code's copy button is there to press.
        self.assertIsNotNone(find(document, "push button", "Copy the code"))

    def test_links_are_elements_that_open_their_note(self):
        document = self.document()
        links = self.wait("the links", lambda: len(find_all(document, "link")) == 2 and find_all(document, "link"))
        self.assertEqual([link.name for link in links], ["Recipes", "Agenda"])
        self.assertEqual(role(links[0].parent), "paragraph")
        actions = links[0].queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        actions.doAction(names.index("Press"))
        self.wait("Recipes open", lambda: find(self.program.window, "text", "Title",
                                               lambda n: showing(n) and text_of(n) == "Recipes"))


    def test_return_presses_the_focused_copy_button(self):
        document = self.document()
        copy = self.wait("the copy button", lambda: find(document, "push button", "Copy the code"))
        copy.queryComponent().grabFocus()
        self.wait("the copy button focused", lambda: "focused" in states(copy))
        self.program.keys("Return")
        self.wait("the code copied", lambda: self.showing_named("push button", "Copied"))



class EditorJourney(Journey):
    def editor(self):
        return self.wait("the note's text", lambda: find(self.program.window, name="Note Text",
                                                         where=lambda n: showing(n) and role(n) != "document frame"))

    def test_the_note_text_is_a_multi_line_editable_text_that_follows_typing(self):
        self.open_note("Agenda")
        editor = self.editor()
        self.assertIn(role(editor), ("text", "paragraph", "entry"))
        self.assertTrue({"editable", "multi line", "focusable"} <= states(editor), states(editor))
        events = self.listen("object:text-changed:insert", "object:text-caret-moved", "object:state-changed:focused")
        self.click(editor)
        self.wait("the text focused", lambda: "focused" in states(editor))
        events.wait("the focus told", lambda e: e.type == "object:state-changed:focused" and e.name == "Note Text"
                    and e.detail1 == 1)
        text = editor.queryText()
        self.assertEqual(text.getText(0, text.characterCount), self.notes["Agenda.md"])
        self.program.keys("ctrl+End")
        end = len(self.notes["Agenda.md"])
        self.wait("the caret at the end", lambda: text.caretOffset == end)
        events.clear()
        self.program.type("fig")
        self.wait("the word typed", lambda: text_of(editor) == self.notes["Agenda.md"] + "fig")
        self.wait("the caret after it", lambda: text.caretOffset == end + 3)
        inserted = events.wait("the insertion told", lambda e: e.type == "object:text-changed:insert"
                               and e.name == "Note Text" and e.detail1 == end + 2)
        self.assertEqual(inserted.role, role(editor))
        events.wait("the caret's move told", lambda e: e.type == "object:text-caret-moved" and e.detail1 == end + 3)


class EventsJourney(Journey):
    def test_the_list_tells_where_the_focus_and_the_selection_go(self):
        self.open_note("Agenda")
        events = self.listen("object:state-changed:focused", "object:state-changed:selected")
        first = self.showing_named("list item", "Agenda")
        self.click(first)
        self.wait("the row focused", lambda: "focused" in states(first))
        events.clear()
        self.program.keys("Down")
        moved = events.wait("the focus told", lambda e: e.type == "object:state-changed:focused"
                            and e.role == "list item" and e.detail1 == 1)
        self.assertNotEqual(moved.name, "Agenda")
        events.wait("the selection told", lambda e: e.type == "object:state-changed:selected"
                    and e.name == moved.name and e.detail1 == 1)
        events.wait("the old row's selection told", lambda e: e.type == "object:state-changed:selected"
                    and e.name == "Agenda" and e.detail1 == 0)

    def test_the_board_tells_where_the_focus_and_the_selection_go(self):
        self.program.keys("ctrl+2")
        board = self.wait("the board", lambda: find(self.program.window, "panel", "Notes", showing))
        cards = self.wait("three cards", lambda: len(find_all(board, "push button")) == 3 and find_all(board, "push button"))
        self.wait("the board focused", lambda: "focused" in states(board) or any("focused" in states(c) for c in cards))
        events = self.listen("object:state-changed:focused", "object:state-changed:selected")
        self.program.keys("Right")
        focused = events.wait("a card's focus told", lambda e: e.type == "object:state-changed:focused"
                              and e.role == "push button" and e.detail1 == 1)
        self.program.keys("space")
        events.wait("the card's selection told", lambda e: e.type == "object:state-changed:selected"
                    and e.role == "push button" and e.name == focused.name and e.detail1 == 1)


class SheetJourney(Journey):
    notes = THREE_NOTES
    extra_files = {".trash/Old.md": b"old\n"}
    VAGUE = {"unknown", "filler", "panel", "invalid", "redundant object"}

    def sheet(self, what):
        def open_sheet():
            return [d for d in children(self.program.app) if d is not None and d != self.program.window and showing(d)]
        return self.wait(what, open_sheet)[0]

    def sheet_gone(self):
        self.wait("the sheet gone", lambda: not [d for d in children(self.program.app)
                                                 if d is not None and d != self.program.window and showing(d)])

    def check_sheet(self, what, default_name, title=None):
        """Every element that takes the focus is named with a role of what it does; the default
        button is marked so and Tab reaches it."""
        sheet = self.sheet(what)
        self.assertTrue(sheet.name, what)
        focusable = [n for n in walk(sheet) if "focusable" in states(n) and showing(n) and n != sheet]
        self.assertGreaterEqual(len(focusable), 2, "\n".join(self.program.tree().splitlines()))
        unnamed = [role(n) for n in focusable if not n.name.strip()]
        self.assertEqual(unnamed, [], f"{what}: unnamed elements")
        vague = [(role(n), n.name) for n in focusable if role(n) in self.VAGUE]
        self.assertEqual(vague, [], f"{what}: elements whose role says nothing")
        if title:
            self.assertIsNotNone(find(sheet, "heading", title), f"{what}: no heading {title}")
        default = [n for n in walk(sheet) if "is default" in states(n)]
        self.assertEqual([(role(n), n.name) for n in default], [("push button", default_name)], what)
        for _ in range(len(focusable) + 1):
            if "focused" in states(default[0]):
                break
            self.program.keys("Tab")
            self.wait("the focus moved", lambda: focused_node(sheet) is not None)
        self.assertIn("focused", states(default[0]), f"{what}: Tab never reached {default_name}")
        return sheet

    def test_the_naming_sheets_are_read_whole(self):
        self.open_note("Agenda")
        self.program.keys("ctrl+shift+n")
        self.check_sheet("the New Folder sheet", "Create", "New Folder")
        self.program.keys("Escape")
        self.sheet_gone()
        self.click(self.showing_named("list item", "Agenda"))
        self.program.keys("Return")
        self.check_sheet("the Rename sheet", "Rename", "Rename Note")
        self.program.keys("Escape")
        self.sheet_gone()
        self.program.keys("ctrl+t")
        self.check_sheet("the Today's Note sheet", "Use This Folder", "Today\u2019s Note")

    def test_the_confirmation_is_read_whole_and_cancel_is_its_default(self):
        trash = self.wait("the Trash", lambda: find(self.program.window, name="Trash", where=showing))
        self.click(trash)
        self.click(self.wait("the trashed note", lambda: self.showing_named("list item", "Old")))
        self.wait("the trashed note focused", lambda: "focused" in states(self.showing_named("list item", "Old")))
        self.program.keys("Delete")
        sheet = self.check_sheet("the confirmation", "Cancel", "Delete \u201cOld\u201d for good?")
        self.assertEqual(role(sheet), "alert")
        self.assertIsNotNone(find(sheet, "push button", "Delete Immediately"))

    def test_the_preferences_are_read_whole(self):
        self.program.keys("ctrl+comma")
        preferences = self.wait("Preferences", lambda: find(self.program.app, "dialog", "Preferences", showing))
        focusable = [n for n in walk(preferences) if "focusable" in states(n) and showing(n) and n != preferences]
        self.assertGreater(len(focusable), 5)
        self.assertEqual([role(n) for n in focusable if not n.name.strip()], [])
        self.assertEqual([(role(n), n.name) for n in focusable if role(n) in self.VAGUE], [])
        self.assertIsNotNone(find(preferences, "heading", "Preferences"))


class ControlsJourney(Journey):
    def test_the_window_has_no_unnamed_frame_or_unknown_role_and_the_clear_button_is_named(self):
        self.open_note("Groceries")
        window = self.program.window
        unknown = [n for n in walk(window) if role(n) == "unknown"]
        self.assertEqual(unknown, [], "the splitter's handles read as unknown")
        frames = [n for n in walk(window) if role(n) == "frame" and n != window]
        self.assertEqual([(f.name, role(f.parent), f.parent.name) for f in frames], [],
                         "the title's divider reads as a frame")
        self.assertGreaterEqual(len(find_all(window, "separator")), 3)
        search = self.showing_named("text", "Search All Notes")
        self.assertEqual([(role(c), c.name) for c in children(search)], [("push button", "Clear Search")])

    def test_a_context_menu_is_in_the_tree_while_it_is_open(self):
        self.open_note("Groceries")
        item = self.showing_named("list item", "Groceries")
        item.queryComponent().grabFocus()
        self.program.keys("Menu")

        def open_menu():
            return [m for m in children(self.program.app) if role(m) in ("popup menu", "menu") and showing(m)]
        menu = self.wait("the context menu among the application's children", open_menu)[0]
        self.assertTrue(any(role(c) == "menu item" and c.name for c in children(menu)))
        self.program.keys("Escape")
        self.wait("the menu gone", lambda: not open_menu())

    def test_the_preferences_choices_are_radio_buttons_in_named_groups(self):
        self.program.keys("ctrl+comma")
        group = self.wait("the Open In group", lambda: find(self.program.app, "panel", "Open In", showing))
        self.assertIsNotNone(find(self.program.app, "panel", "New Note Starts In", showing))
        radios = [c for c in children(group) if role(c) == "radio button"]
        self.assertEqual([r.name for r in radios], ["List", "Board"])
        self.assertEqual([("checked" in states(r)) for r in radios], [True, False])
        # One stop for Tab, the chosen one; the arrows choose.
        radios[0].queryComponent().grabFocus()
        self.wait("List focused", lambda: "focused" in states(radios[0]))
        self.program.keys("Tab")
        self.wait("the focus gone on from List", lambda: "focused" not in states(radios[0]))
        self.assertNotIn("focused", states(radios[1]), "Tab stopped at the choice not chosen")
        self.program.keys("shift+Tab")
        self.wait("List focused again", lambda: "focused" in states(radios[0]))
        self.program.keys("Right")
        self.wait("Board chosen by the arrow", lambda: "checked" in states(radios[1]) and "focused" in states(radios[1]))
        self.assertNotIn("checked", states(radios[0]))

    def test_the_daily_folder_sheet_names_its_folder_choice_inside(self):
        self.program.keys("ctrl+t")
        inside = self.wait("the Inside choice", lambda: find(self.program.app, "combo box", "Inside", showing))
        self.assertTrue(inside.name)


if __name__ == "__main__":
    unittest.main(verbosity=2)
