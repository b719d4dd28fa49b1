;;; An office's routines: what the program's LISP engine must run as drafters wrote them.

;; Every LINE on layer 0 moves up 5; lines on other layers stay.
(defun C:SHIFTLINES (/ ss i ed)
  (setq ss (ssget "X" '((0 . "LINE") (8 . "0")))
        i 0)
  (if ss
    (repeat (sslength ss)
      (setq ed (entget (ssname ss i)))
      (setq ed (subst (cons 10 (mapcar '+ (cdr (assoc 10 ed)) '(0 5 0))) (assoc 10 ed) ed))
      (setq ed (subst (cons 11 (mapcar '+ (cdr (assoc 11 ed)) '(0 5 0))) (assoc 11 ed) ed))
      (entmod ed)
      (setq i (1+ i))))
  (princ (strcat "\n[shifted " (itoa i) "]"))
  (princ))

(defun length-kind (len)
  (cond ((< len 5.0) "short")
        ((< len 20.0) "medium")
        (t "long")))

;; Writes a report of the drawing's lines to the file named by REPORT-FILE,
;; then marks the drawing with a circle and a line-type scale.
(defun C:REPORT (/ ss i ed lens kinds f summary pairs)
  (setq ss (ssget "X" '((0 . "LINE")))
        i 0)
  (repeat (sslength ss)
    (setq ed (entget (ssname ss i))
          lens (cons (distance (cdr (assoc 10 ed)) (cdr (assoc 11 ed))) lens)
          i (1+ i)))
  (setq lens (vl-sort-numbers (reverse lens)))
  (setq kinds (mapcar 'length-kind lens))
  (setq summary (apply 'strcat (mapcar '(lambda (len kind) (strcat kind "=" (rtos len 2 2) ";")) lens kinds)))
  (setq pairs '(("A-101" . "walls") ("E-201" . "lights")))
  (setq f (open report-file "w"))
  (write-line summary f)
  (foreach kind kinds (write-line (strcase kind) f))
  (write-line (itoa (+ (atoi "40") 2)) f)
  (write-line (substr "SHIFTLINES" 1 5) f)
  (if (member "long" kinds) (write-line "has long" f))
  (write-line (nth 1 kinds) f)
  (foreach pair pairs
    (if (wcmatch (car pair) "A-*") (write-line (cdr (assoc (car pair) pairs)) f)))
  (close f)
  (entmake '((0 . "CIRCLE") (8 . "NOTES") (10 50.0 50.0 0.0) (40 . 2.5)))
  (command "_SETVAR" "LTSCALE" 2.0)
  (princ "\n[report written]")
  (princ))

;; Sorts numbers ascending (insertion into a sorted list).
(defun vl-sort-numbers (numbers / sorted)
  (foreach n numbers
    (setq sorted (insert-sorted n sorted)))
  sorted)

(defun insert-sorted (n lst)
  (cond ((null lst) (list n))
        ((<= n (car lst)) (cons n lst))
        (t (cons (car lst) (insert-sorted n (cdr lst))))))
