;;; STUDIO.LSP - the practice's everyday routines.
;;; Room tags, wall outlines, notes, checking stamps, a layer report, units
;;; conversions and a few questions, as the office has always written them.

(setq *studio-prefix* "R-")

;; (msg "text") prints a bracketed line the log can be searched for.
(defun msg (text) (princ (strcat "\n[" text "]")) (princ))

;; A point as "x,y" with two decimals.
(defun pt->str (p) (strcat (rtos (car p) 2 2) "," (rtos (cadr p) 2 2)))

;; The value of group CODE in the data list ED.
(defun dxf (code ed) (cdr (assoc code ed)))

;; Every entity name of a selection set, in order.
(defun ss->list (ss / i out)
  (setq i 0)
  (if ss
    (repeat (sslength ss)
      (setq out (cons (ssname ss i) out)
            i (1+ i))))
  (reverse out))

;;; ------------------------------------------------------------------
;;; Room tags: a block with two attributes, placed and renumbered.

(defun studio-tag-block ()
  (if (not (tblsearch "BLOCK" "ROOMTAG"))
    (progn
      (entmake '((0 . "BLOCK") (2 . "ROOMTAG") (70 . 2) (10 0.0 0.0 0.0)))
      (entmake '((0 . "CIRCLE") (8 . "0") (10 0.0 0.0 0.0) (40 . 1.5)))
      (entmake '((0 . "ATTDEF") (8 . "0") (10 -1.0 0.2 0.0) (40 . 0.5) (1 . "000")
                 (3 . "Room number") (2 . "NUMBER") (70 . 0)))
      (entmake '((0 . "ATTDEF") (8 . "0") (10 -1.0 -0.8 0.0) (40 . 0.35) (1 . "-")
                 (3 . "Room name") (2 . "NAME") (70 . 0)))
      (entmake '((0 . "ENDBLK")))))
  (tblsearch "BLOCK" "ROOMTAG"))

(defun studio-place-tag (pt number name)
  (entmake (list '(0 . "INSERT") '(8 . "A-TAGS") '(66 . 1) '(2 . "ROOMTAG") (cons 10 pt)))
  (entmake (list '(0 . "ATTRIB") '(8 . "A-TAGS") (cons 10 (mapcar '+ pt '(-1.0 0.2 0.0)))
                 '(40 . 0.5) (cons 1 number) '(2 . "NUMBER") '(70 . 0)))
  (entmake (list '(0 . "ATTRIB") '(8 . "A-TAGS") (cons 10 (mapcar '+ pt '(-1.0 -0.8 0.0)))
                 '(40 . 0.35) (cons 1 name) '(2 . "NAME") '(70 . 0)))
  (entmake '((0 . "SEQEND") (8 . "A-TAGS"))))

;; The attributes of an insert as ((tag . entity-name) ...), walked with
;; entnext up to the SEQEND, which names its insert.
(defun studio-attributes (ins / e ed out)
  (setq e (entnext ins))
  (while (and e (= "ATTRIB" (dxf 0 (setq ed (entget e)))))
    (setq out (cons (cons (dxf 2 ed) e) out)
          e (entnext e)))
  (if (and e (= "SEQEND" (dxf 0 ed)) (eq (dxf -2 ed) ins))
    (reverse out)))

(defun C:ROOMTAGS (/ rooms n ins att ed count)
  (studio-tag-block)
  (setq rooms '(((10.0 10.0 0.0) "1" "Office") ((30.0 10.0 0.0) "2" "Meeting") ((50.0 10.0 0.0) "3" "Store")))
  (foreach room rooms
    (studio-place-tag (car room) (cadr room) (caddr room)))
  ;; Renumber: every tag's NUMBER gets the practice's prefix and three digits.
  (setq count 0)
  (foreach ins (ss->list (ssget "X" '((0 . "INSERT") (2 . "ROOMTAG") (66 . 1))))
    (setq att (cdr (assoc "NUMBER" (studio-attributes ins)))
          ed (entget att)
          n (atoi (dxf 1 ed)))
    (entmod (subst (cons 1 (strcat *studio-prefix* (substr (itoa (+ 1000 n)) 2))) (assoc 1 ed) ed))
    (entupd ins)
    (setq count (1+ count)))
  (msg (strcat "tags " (itoa count) " "
               (apply 'strcat
                      (mapcar '(lambda (pair) (strcat (car pair) "=" (dxf 1 (entget (cdr pair))) ";"))
                              (studio-attributes (entlast))))))
  (princ))

;;; ------------------------------------------------------------------
;;; Wall outlines: closed polylines, or any on a WALL layer, move 100 to
;;; the right vertex by vertex and get a width.

(defun studio-shift-vertices (ed dx)
  (mapcar '(lambda (g)
             (cond ((= (car g) 10) (list 10 (+ (cadr g) dx) (caddr g)))
                   ((= (car g) 43) (cons 43 0.25))
                   (t g)))
          ed))

(defun C:WALLS (/ done)
  (setq done 0)
  (foreach e (ss->list (ssget "X" '((0 . "LWPOLYLINE")
                                    (-4 . "<OR") (8 . "WALL*") (-4 . "&") (70 . 1) (-4 . "OR>"))))
    (entmod (studio-shift-vertices (entget e) 100.0))
    (setq done (1+ done)))
  (msg (strcat "walls " (itoa done)))
  (princ))

;;; ------------------------------------------------------------------
;;; Notes: texts on A-NOTE in capitals, short ones larger.

(defun C:NOTES (/ ed txt)
  (foreach e (ss->list (ssget "X" '((0 . "TEXT") (8 . "A-NOTE"))))
    (setq ed (entget e)
          txt (dxf 1 ed)
          ed (subst (cons 1 (strcase txt)) (assoc 1 ed) ed)
          ed (subst (cons 40 (cond ((< (strlen txt) 6) 5.0) ((< (strlen txt) 12) 3.5) (t 2.5))) (assoc 40 ed) ed))
    (entmod ed))
  (msg (strcat "notes " (itoa (sslength (ssget "X" '((0 . "TEXT") (8 . "A-NOTE") (1 . "*[A-Z]*")))))))
  (princ))

;;; ------------------------------------------------------------------
;;; Checking stamp: extended data on every line of layer 0 in model space.

(defun C:STAMP (/ n ed)
  (regapp "STUDIO")
  (setq n 0)
  (foreach e (ss->list (ssget "X" '((0 . "LINE") (8 . "0") (67 . 0))))
    (setq n (1+ n)
          ed (entget e))
    (entmod (append ed (list (list -3 (list "STUDIO" '(1000 . "checked") '(1040 . 1.5) (cons 1070 n)))))))
  (setq ed (entget (ssname (ssget "X" '((0 . "LINE") (-3 ("STUDIO")))) 0) '("STUDIO")))
  (msg (strcat "stamped " (itoa n) " " (dxf 1000 (cdadr (assoc -3 ed)))))
  (princ))

;;; ------------------------------------------------------------------
;;; Layer and block report, written to the file REPORT-FILE names.

(defun C:LAYREP (/ f rec names blocks)
  (setq rec (tblnext "LAYER" t))
  (while rec
    (setq names (cons (dxf 2 rec) names)
          rec (tblnext "LAYER")))
  (setq rec (tblnext "BLOCK" t))
  (while rec
    (setq blocks (cons (strcat (dxf 2 rec) (if (dxf -2 rec) "+" "")) blocks)
          rec (tblnext "BLOCK")))
  (setq f (open report-file "w"))
  (foreach name (reverse names)
    (write-line (strcat name " colour " (itoa (abs (dxf 62 (tblsearch "LAYER" name))))) f))
  (foreach b (reverse blocks) (write-line (strcat "block " b) f))
  (close f)
  (msg (strcat "layers " (itoa (length names)) " blocks " (itoa (length blocks))))
  (princ))

;;; ------------------------------------------------------------------
;;; Tidying: the texts of layer 0 go down 10 and the outside walls drawn as
;;; lines are erased, each by a command given the selection.

(defun C:TIDY (/ ss)
  (setq ss (ssget "X" '((0 . "TEXT") (8 . "0"))))
  (command "_.MOVE" ss "" '(0 0) '(0 -10))
  (command "_.ERASE" (ssget "X" '((0 . "LINE") (8 . "WALL-EXT"))) "")
  (msg (strcat "tidied " (itoa (sslength ss))
               (if (ssget "X" '((0 . "LINE") (8 . "WALL-EXT"))) " walls left" " walls gone")))
  (princ))

;;; ------------------------------------------------------------------
;;; Units, every mode both ways.

(defun C:UNITS (/ out)
  (setq out (mapcar '(lambda (mode) (rtos 17.5 mode 2)) '(1 2 3 4 5)))
  (msg (strcat "rtos " (apply 'strcat (mapcar '(lambda (s) (strcat s "|")) out))))
  (setq out (mapcar '(lambda (mode) (angtos (/ pi 4) mode 2)) '(0 1 2 3 4)))
  (msg (strcat "angtos " (apply 'strcat (mapcar '(lambda (s) (strcat s "|")) out))))
  (msg (strcat "distof "
               (apply 'strcat (mapcar '(lambda (s m) (strcat (rtos (distof s m) 2 3) "|"))
                                      '("1.75E+01" "17.5" "1'-5.5\"" "1'-5 1/2\"" "17 1/2") '(1 2 3 4 5)))))
  (msg (strcat "angtof "
               (apply 'strcat (mapcar '(lambda (s m) (strcat (rtos (angtof s m) 2 4) "|"))
                                      '("45" "45d0'0\"" "50g" "0.7854r" "N 45d E" "200" "N" "-90")
                                      '(0 1 2 3 4 2 4 0)))))
  (princ))

;;; ------------------------------------------------------------------
;;; Questions: every get* function with initget bits and keywords.

(defun C:ASK (/ p d a o i r s k)
  (initget 1)
  (setq p (getpoint "\nCorner: "))
  (initget 1)
  (setq d (getdist p "\nWidth: "))
  (initget 1 "Default")
  (setq a (getangle p "\nAngle or [Default]: "))
  (setq o (getorient "\nOrientation: "))
  (initget 7)
  (setq i (getint "\nStoreys: "))
  (initget 6 "Auto")
  (setq r (getreal "\nScale or [Auto]: "))
  (setq s (getstring t "\nTitle: "))
  (initget 1 "Metric Imperial")
  (setq k (getkword "\nUnits [Metric/Imperial]: "))
  (msg (strcat "asked " (pt->str p) " " (rtos d 2 2) " " (if (= (type a) 'STR) a (angtos a 0 1)) " "
               (angtos o 0 0) " " (itoa i) " " (if (= (type r) 'STR) r (rtos r 2 2)) " " s " " k
               " " (pt->str (getcorner p "\nOther corner: "))))
  (princ))

;;; ------------------------------------------------------------------
;;; Selections: the modes of ssget, counted.

(defun studio-count (ss) (if ss (sslength ss) 0))

(defun C:PICKS (/ counts)
  (setq counts (list (studio-count (ssget "W" '(-1 -1) '(12 12)))
                     (studio-count (ssget "C" '(9 9) '(11 11) '((0 . "INSERT"))))
                     (studio-count (ssget "F" '((5 -5) (5 2))))
                     (studio-count (ssget "WP" '((-1 -1) (12 -1) (12 12) (-1 12))))
                     (studio-count (ssget "CP" '((-1 -1) (12 -1) (12 12) (-1 12)) '((8 . "0"))))
                     (studio-count (ssget "L"))
                     (studio-count (ssget "P"))
                     (studio-count (ssget "_I"))
                     (studio-count (ssget ":S"))
                     (studio-count (ssget '((0 . "TEXT"))))))
  (msg (strcat "picks" (apply 'strcat (mapcar '(lambda (n) (strcat " " (itoa n))) counts))))
  (princ))

;;; ------------------------------------------------------------------
;;; A routine that changes settings puts them back even when it fails.

(defun C:SAFE (/ *error* oldmode)
  (defun *error* (m)
    (if oldmode (setvar "OSMODE" oldmode))
    (msg (strcat "restored after " m)))
  (setq oldmode (getvar "OSMODE"))
  (setvar "OSMODE" 0)
  (command "_LINE" '(0 0) '(1 1) "")
  (entget nil))

;;; ------------------------------------------------------------------
;;; Paving: a slab filled solid and a hatched bed beside it, made from
;;; their data lists. A bed whose boundary count is wrong is not made.

(setq *studio-bed*
  '((0 . "HATCH") (100 . "AcDbEntity") (8 . "A-NOTE") (100 . "AcDbHatch") (10 0.0 0.0 0.0)
    (210 0.0 0.0 1.0) (2 . "ANSI31") (70 . 0) (71 . 0) (91 . 1)
    (92 . 3) (72 . 0) (73 . 1) (93 . 4)
    (10 200.0 210.0 0.0) (10 210.0 210.0 0.0) (10 210.0 220.0 0.0) (10 200.0 220.0 0.0) (97 . 0)
    (75 . 0) (76 . 1) (52 . 0.0) (41 . 1.0) (77 . 0)
    (78 . 1) (53 . 45.0) (43 . 0.0) (44 . 0.0) (45 . -0.707107) (46 . 0.707107) (79 . 0) (98 . 0)))

(defun C:PAVING (/ bad)
  (entmake '((0 . "SOLID") (8 . "WALL-EXT") (62 . 3) (10 200.0 200.0 0.0) (11 210.0 200.0 0.0)
             (12 200.0 205.0 0.0) (13 210.0 205.0 0.0)))
  (entmake *studio-bed*)
  (setq bad (entmake (subst '(93 . 5) '(93 . 4) *studio-bed*)))
  (msg (strcat "paved " (itoa (sslength (ssget "X" '((0 . "SOLID,HATCH")))))
               " " (dxf 8 (entget (ssname (ssget "X" '((0 . "SOLID"))) 0)))
               (if bad " bad made" " bad refused")))
  (princ))
