>>SOURCE FORMAT IS FREE
*> Seeds beyond the test corpus: a directive, tabs and a comment.
01	TAB-RECORD.
	05 TAB-FIELD	PIC X(4).
	05 TAB-COUNT	PIC S9(4) COMP-5 VALUE 0.
