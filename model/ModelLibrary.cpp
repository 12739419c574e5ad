// Item model.
